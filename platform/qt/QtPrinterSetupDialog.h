#pragma once
// The printer set-up dialog over QPrintDialog, labelled as a set-up dialog (OK and Cancel). It runs in
// the print helper, over the program's main window: transient for it where the window system lets one
// process name another's window (X11, XWayland), and centred on it.

#include "platform/Dialogs.h"

#include <QRect>

#include <functional>

class TQtPrinter;

// Where the dialog shows: over the window of the native id Window (0 for none) whose frame is Frame on
// the screen (empty: centred by the window system).
struct TDialogPlacement
{
    unsigned long long Window = 0;
    QRect Frame;
};

class TQtPrinterSetupDialog : public TPrinterSetupDialog
{
public:
    // Sets up Target; Shown(true) runs once the dialog is on screen, Shown(false) once it is closed.
    TQtPrinterSetupDialog(TQtPrinter& Target, TDialogPlacement Placement = {},
                          std::function<void(bool Open)> Shown = {});
    // Selects the printer (the system's default at first), then shows the dialog on a copy of its settings;
    // a confirmed choice becomes Target's, a cancelled one leaves Target as it was. Returns whether the
    // user confirmed. Throws TPrinterError::NoDefaultPrinter, with no dialog shown, when there is no printer.
    bool Execute() override;

private:
    TQtPrinter& Target;
    TDialogPlacement Placement;
    std::function<void(bool Open)> Shown;
};
