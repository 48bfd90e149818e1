#pragma once
// The print support (the printer object, its set-up dialog and the page's canvas, over Qt Print Support
// and CUPS) lives in a module of its own that the program loads on the first Print: starting the program
// then maps none of the print libraries. The module is the printing part of the Qt platform: it makes
// the printer object and its set-up dialog and is handed the printer it sets up, so it holds no state of
// the program's. It resolves the core's code (canvas, errors) against the executable, which exports it.

#include <memory>
#include <string>
#include <vector>

class QWidget;
class TPrinter;
class TPrinterSetupDialog;

// What the module hands the program. Version guards against a module left from another build.
struct TPrintSupport
{
    int Version;
    // ReportFailure: how a hand-over that fails after EndDoc returned is reported (QtPrinter.h).
    std::unique_ptr<TPrinter> (*MakePrinter)(void (*ReportFailure)(const std::string& Message));
    std::unique_ptr<TPrinterSetupDialog> (*MakeSetupDialog)(TPrinter& Printer, QWidget* Parent);
};

inline constexpr int PrintSupportVersion = 3;

// The module's one entry point, looked up by this name.
inline constexpr const char* PrintSupportEntryName = "CalendarPrintSupport";
extern "C" const TPrintSupport* CalendarPrintSupport();

// The print support itself, what the module's entry point hands out, for the programs that link the
// printing in (the tests and the benchmarks).
const TPrintSupport& QtPrintSupport();

// The files the program loads the module from, in this order: next to the executable in ProgramDir (the
// build tree), then the installed module's place relative to it. Only places fixed by where the program
// itself lies: never the working folder or the environment.
std::vector<std::string> PrintModuleCandidates(const std::string& ProgramDir);

// The print support, loaded from the first of PrintModuleCandidates(the executable's folder) that exists,
// on the first call; later calls return the same. Throws TPrinterError::SupportNotLoaded when no
// candidate exists or the one found cannot be loaded; the next call then tries again.
const TPrintSupport& PrintSupport();
