#pragma once
// Checking a screen drawing of a year's calendar against the calendar worked out without the program's
// year grid, text or holiday routines.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// Where a day stands in the calendar: its week row, 1..5 (a sixth week shares the first row), and its
// weekday column, 0..6 with 0 for Sunday.
struct TDayCell
{
    int Day = 0;
    int Row = 0;
    int Column = 0;
};

// Every day of Month (1..12) of Year in order, placed by std::chrono's weekday of the first of the month.
std::vector<TDayCell> ChronoMonthCells(int Year, int Month);

// Compares Surface, the main window's 640 x 385 calendar surface (8-point body: characters 7 pixels
// wide, lines 11 pixels apart, columns from x 26), with the calendar of Year holding the holidays
// Holidays ("DD/MM"). Each day stands where ChronoMonthCells puts it; a day's cell shows a tens digit only from
// 10 on, in maroon for a holiday and black otherwise. The title is maroon, the quarter headers and
// weekday lines blue, and every other pixel (empty cells, margins, blank lines) is white. Returns the
// first mismatch, described with its place, or an empty text.
QString CalendarSurfaceMismatch(const QImage& Surface, int Year, const QStringList& Holidays);
