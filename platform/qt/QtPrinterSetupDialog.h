#pragma once
// The printer set-up dialog over QPrintDialog, labelled as a set-up dialog (OK and Cancel).

#include "platform/Dialogs.h"

class QWidget;
class TQtPrinter;

class TQtPrinterSetupDialog : public TPrinterSetupDialog
{
public:
    // Sets up Target.
    explicit TQtPrinterSetupDialog(TQtPrinter& Target, QWidget* Parent = nullptr);
    // Asks the print server about the printer chosen so far (the system's default at first) on a thread
    // of its own, the window's events running meanwhile, and shows the dialog once it has answered.
    // Returns whether the user confirmed; false, with no dialog shown, when the program began to end
    // while the server was asked. Throws, with nothing taken, TPrinterError::NoDefaultPrinter when the
    // system has no printer, TPrinterError::NoAnswer when the server left a question unanswered for
    // SpoolerAnswerBound, TPrinterError::ServerNotRunning when no server answers at all, and
    // TPrinterError::NoSuchPrinter when the printer chosen so far is gone (the choice is then forgotten:
    // the next showing starts from the system's default printer), and TPrinterError::PrintingInProgress
    // when called again while it waits for the server.
    bool Execute() override;

private:
    TQtPrinter& Target;
    QWidget* Parent;
    bool Asking = false; // while the server is asked, before the dialog shows
};
