#include "platform/qt/QtPrinting.h"

#include "platform/Printer.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"

#include <utility>

std::unique_ptr<TPrinter> TQtPrinting::MakePrinter(TPrintFailureReport ReportFailure)
{
    return MakeQtPrinter(std::move(ReportFailure));
}

std::unique_ptr<TPrinterSetupDialog> TQtPrinting::MakeSetupDialog(TPrinter& Printer, QWidget* Parent)
{
    return std::make_unique<TQtPrinterSetupDialog>(Printer, Parent);
}

TQtPrintSupport& LinkedPrintSupport()
{
    static TQtPrinting Support;
    return Support;
}
