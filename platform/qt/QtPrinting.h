#pragma once
// The print support itself: the printer object over Qt Print Support and CUPS (QtPrinter.h) and its
// set-up dialog (QtPrinterSetupDialog.h). The plugin hands out one; the programs that link the printing
// in use LinkedPrintSupport().

#include "platform/qt/QtPrintSupport.h"

class TQtPrinting : public TQtPrintSupport
{
public:
    std::unique_ptr<TQtPrinter> MakePrinter(TPrintFailureReport ReportFailure) override;
    std::unique_ptr<TPrinterSetupDialog> MakeSetupDialog(TQtPrinter& Printer, QWidget* Parent) override;
};
