// The print support module's entry point: what the program calls once it has loaded the module.

#include "platform/qt/QtPrintModule.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"

namespace {

std::unique_ptr<TPrinter> MakePrinter()
{
    return MakeQtPrinter();
}

std::unique_ptr<TPrinterSetupDialog> MakeSetupDialog(QWidget* Parent)
{
    return std::make_unique<TQtPrinterSetupDialog>(Parent);
}

constexpr TPrintSupport Support{PrintSupportVersion, MakePrinter, MakeSetupDialog};

} // namespace

extern "C" const TPrintSupport* CalendarPrintSupport()
{
    return &Support;
}
