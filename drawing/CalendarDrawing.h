#pragma once
// Drawing the calendar of CalYear on a canvas, with the screen's or the printer's metrics.

#include "platform/Canvas.h"

#include <cstdint>
#include <string>

// "A4" or "A6"; compared exactly with "A4", any other value selects the smaller print sizes.
// Written by start-up and the A4 and A6 commands.
inline std::string PaperSize;

// The width in pixels of the main window's calendar surface, on which screen-mode lines are centred.
// The main window sets it when it makes the surface.
inline int PaintBoxWidth = 640;

// For "bold": the font colour becomes Color and the style bold alone. For "normal": the colour becomes
// Color and the style none.
// Any other word (letter case counts) changes nothing.
void SetTextStyle(const std::string& Word, TColor Color, TCanvas& Canvas);

// Draws the title and the four quarter blocks from StartLine on. Printer mode when Canvas is the
// printer object's canvas (by identity), screen mode otherwise. Reads CalYear, DayGrid, the holiday
// list and PaperSize. Leaves the font "Courier New", at the mode's body size, plain and black.
// A failing canvas operation propagates; what was drawn stays.
void DrawCalendar(std::int32_t StartLine, TCanvas& Canvas);

// The box the texts of a drawing cover: each text from its x to its x plus its measured width, and from
// its y to its y plus the height of the font it is drawn in. Right and Bottom are exclusive.
struct TCalendarExtent
{
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// What DrawCalendar(StartLine, Canvas) would cover, worked out by the same steps with every output
// measured instead of drawn: the same mode, the same font changes and the same measured widths. Reads
// what DrawCalendar reads; leaves the font as DrawCalendar does and draws nothing. A failing canvas
// operation propagates.
TCalendarExtent MeasureCalendar(std::int32_t StartLine, TCanvas& Canvas);
