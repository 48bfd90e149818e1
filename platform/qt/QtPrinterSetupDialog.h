#pragma once
// The printer set-up dialog over QPrintDialog, labelled as a set-up dialog (OK and Cancel).

#include "platform/Dialogs.h"

class QWidget;
class TPrinter;

class TQtPrinterSetupDialog : public TPrinterSetupDialog
{
public:
    // Sets up Target, a printer object made by MakeQtPrinter.
    explicit TQtPrinterSetupDialog(TPrinter& Target, QWidget* Parent = nullptr);
    // Throws TPrinterError::NoDefaultPrinter when the system has no printer, and TPrinterError::NoAnswer
    // (the choice not taken) when the server left a question of the dialog unanswered for
    // SpoolerAnswerBound.
    bool Execute() override;

private:
    TPrinter& Target;
    QWidget* Parent;
};
