// The print support module's entry point: what the program calls once it has loaded the module.

#include "platform/qt/QtPrintModule.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"

namespace {

std::unique_ptr<TPrinter> MakePrinter(TPrintFailureReport ReportFailure)
{
    return MakeQtPrinter(ReportFailure);
}

std::unique_ptr<TPrinterSetupDialog> MakeSetupDialog(TPrinter& Printer, QWidget* Parent)
{
    return std::make_unique<TQtPrinterSetupDialog>(Printer, Parent);
}

constexpr TPrintSupport Support{PrintSupportVersion, MakePrinter, MakeSetupDialog};

} // namespace

const TPrintSupport& QtPrintSupport()
{
    return Support;
}

extern "C" const TPrintSupport* CalendarPrintSupport()
{
    return &Support;
}
