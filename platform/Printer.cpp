#include "platform/Printer.h"

#include "platform/Platform.h"

#include <memory>

namespace {
std::unique_ptr<TPrinter>& PrinterSlot()
{
    static std::unique_ptr<TPrinter> Slot;
    return Slot;
}
} // namespace

TPrinter& Printer()
{
    auto& Slot = PrinterSlot();
    if (!Slot)
        Slot = Platform().MakePrinter();
    return *Slot;
}

TPrinter* PrinterIfMade()
{
    return PrinterSlot().get();
}

void ResetPrinter()
{
    PrinterSlot().reset();
}
