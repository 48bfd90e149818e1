#pragma once
// The printer set-up dialog over QPrintDialog, labelled as a set-up dialog (OK and Cancel).

#include "platform/Dialogs.h"

class QWidget;

class TQtPrinterSetupDialog : public TPrinterSetupDialog
{
public:
    explicit TQtPrinterSetupDialog(QWidget* Parent = nullptr);
    // Throws TPrinterError::NoDefaultPrinter when the system has no printer.
    bool Execute() override;

private:
    QWidget* Parent;
};
