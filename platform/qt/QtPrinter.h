#pragma once
// The printer object over Qt Print Support and CUPS.

#include "platform/Printer.h"

#include <memory>

class QPrinter;

// Makes the printer object for the system's default printer. Throws nothing: a missing printer is
// reported when a job or the set-up dialog needs one.
std::unique_ptr<TPrinter> MakeQtPrinter();

// The QPrinter behind the printer object (the set-up dialog edits it); nullptr for another kind.
QPrinter* QtPrinterOf(TPrinter& Printer);
