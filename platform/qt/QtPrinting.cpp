/*
 * Joins the print support interface to its two implementations: each factory method passes its
 * arguments on and gives the caller ownership of the new object.
 */
#include "platform/qt/QtPrinting.h"

#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"

#include <utility>

std::unique_ptr<TQtPrinter> TQtPrinting::MakePrinter(TPrintFailureReport ReportFailure)
{
    return MakeQtPrinter(std::move(ReportFailure));
}

std::unique_ptr<TPrinterSetupDialog> TQtPrinting::MakeSetupDialog(TQtPrinter& Printer, QWidget* Parent)
{
    return std::make_unique<TQtPrinterSetupDialog>(Printer, Parent);
}

TQtPrintSupport& LinkedPrintSupport()
{
    // Built on the first call, then shared by later ones.
    static TQtPrinting Support;
    return Support;
}
