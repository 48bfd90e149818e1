#pragma once
// The printed page: the picture over the top half of the printable area, the calendar below the middle.

#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "platform/Canvas.h"
#include "platform/Printer.h"

#include <string>

// Whether Extent lies wholly inside the printable area of PageWidth x PageHeight device pixels, whose
// top-left corner is the canvas's origin.
bool CalendarFitsPage(const TCalendarExtent& Extent, int PageWidth, int PageHeight);

// Prints one page of Calendar on Printer: Picture stretched over the top half of the printable area and
// the calendar in page mode from line -H / (2 * h) + 4 (integer divisions; h is the height of the body
// font, "Courier New" at the paper size's type, negative). PictureFile is checked with the platform's
// bitmap reader first (CheckBitmapFile), only to prove that it is still a readable bitmap; when that fails
// no job begins.
// A calendar that would not lie wholly inside the printable area is refused with
// TPrinterError::CalendarDoesNotFit and nothing of it reaches the queue; so does any failure after the
// job began, which is aborted and propagates.
void PrintCalendarPage(const TCalendar& Calendar, const std::string& PictureFile, TPrinter& Printer,
                       const TPicture& Picture);
