#include "platform/Printer.h"

#include <cassert>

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
    if (!Slot) {
        assert(PrinterFactory && "PrinterFactory is set at start-up");
        Slot = PrinterFactory();
    }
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
