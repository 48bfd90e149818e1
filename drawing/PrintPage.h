#pragma once
// The printed page: the picture over the top half of the printable area, the calendar below the middle.

#include "drawing/CalendarDrawing.h"
#include "platform/Canvas.h"
#include "platform/Printer.h"

#include <string>

// Full path of the current picture file; read before each job. Written by start-up and by a
// successful Picture command.
inline std::string PictureFile;

// Whether Extent lies wholly inside the printable area of PageWidth x PageHeight device pixels, whose
// top-left corner is the canvas's origin.
bool CalendarFitsPage(const TCalendarExtent& Extent, int PageWidth, int PageHeight);

// Checks PictureFile with the bitmap reader (no job begins when that fails), then begins a job on
// Printer, sets the canvas font to "Courier New", fixed pitch, 10 points for "A4" else 5, and measures
// the calendar from line -H / (2 * h) + 4 (integer divisions, truncated toward zero; h is the font
// height, negative) with the printer's fonts. When it would not lie wholly inside
// the printable area the job is aborted (nothing reaches the queue) and
// TPrinterError::CalendarDoesNotFit is thrown. Otherwise prints the page: Picture stretched into
// (0, 0, W, H / 2), then the calendar. A failure after the job began aborts it and propagates.
void PrintCalendarPage(TPrinter& Printer, const TPicture& Picture);
