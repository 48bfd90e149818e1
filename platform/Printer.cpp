/*
 * Shortcuts to the installed platform's printer object; a platform must be installed first.
 */
#include "platform/Printer.h"

#include "platform/Platform.h"

TPrinter& Printer()
{
    return Platform().Printer();
}

TPrinter* PrinterIfMade()
{
    return Platform().PrinterIfMade();
}

void ResetPrinter()
{
    Platform().DropPrinter();
}
