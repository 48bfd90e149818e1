#pragma once
// The printed page: the picture over the top half of the printable area, the calendar below the middle.

#include "platform/Canvas.h"
#include "platform/Printer.h"

#include <string>

// Full path of the current picture file; read before each job. Written by start-up and by a
// successful Picture command.
inline std::string PictureFile;

// Checks PictureFile with the bitmap reader (no job begins when that fails), then prints one page on
// Printer: Picture stretched into (0, 0, W, H div 2), the canvas font set to "Courier New", fixed
// pitch, 10 points for "A4" else 5, and the calendar from line (-H) div (2 h) + 4. A failure after the
// job began aborts it (nothing reaches the queue) and propagates.
void PrintCalendarPage(TPrinter& Printer, const TPicture& Picture);
