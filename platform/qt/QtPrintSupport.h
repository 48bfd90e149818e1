#pragma once
// The print support (the printer object, its set-up dialog and the page's canvas, over Qt Print Support
// and CUPS) is a Qt plugin that the program loads on the first Print: starting the program then maps
// none of the print libraries. The plugin carries its own copy of the parts of the core and of this layer
// it uses, and is handed everything else (the printer it sets up, the dialogs' parent, how a late failure
// is reported): it reaches for nothing of the program's, and the program exports nothing to it.

#include "platform/qt/QtPrintSupportId.h"

#include <QtPlugin>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TQtPrinter;
class TPrinterSetupDialog;

// How a failure of a hand-over that ends after EndDoc has returned is reported: the program's error box,
// called on the window's thread.
using TPrintFailureReport = std::function<void(const std::string& Message)>;

// What the plugin gives the program.
class TQtPrintSupport
{
public:
    virtual ~TQtPrintSupport() = default;
    // The printer object for the system's default printer (QtPrinter.h).
    virtual std::unique_ptr<TQtPrinter> MakePrinter(TPrintFailureReport ReportFailure) = 0;
    // The set-up dialog over Parent for Printer.
    virtual std::unique_ptr<TPrinterSetupDialog> MakeSetupDialog(TQtPrinter& Printer, QWidget* Parent) = 0;
};

// The interface's id ends in a digest of the headers whose types cross between program and plugin
// (the build computes it, QtPrintSupportId.h), so a plugin left from a build with another interface is
// refused rather than called.
Q_DECLARE_INTERFACE(TQtPrintSupport, CALENDAR_PRINT_SUPPORT_IID)

// The files the program loads the plugin from, in this order: next to the executable in ProgramDir (the
// build tree), then the installed plugin's place relative to it. Only places fixed by where the program
// itself lies: never the working folder or the environment.
std::vector<std::string> PrintPluginCandidates(const std::string& ProgramDir);

// The print support, loaded from the first of PrintPluginCandidates(the executable's folder) that exists,
// on the first call; later calls return the same. Throws TPrinterError::SupportNotLoaded when no
// candidate exists or the one found cannot be loaded or is no print support of this interface; the next
// call then tries again.
TQtPrintSupport& LoadedPrintSupport();

// The print support linked in (QtPrinting.h), for the programs that link the printing statically (the
// tests and the benchmarks); defined by the CalendarPrintQt library.
TQtPrintSupport& LinkedPrintSupport();
