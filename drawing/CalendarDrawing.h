#pragma once
// Drawing a calendar on a canvas, with the screen's or the printed page's metrics.

#include "calendar/Calendar.h"
#include "platform/Canvas.h"

#include <cstdint>

// The two ways the calendar is drawn, each with the metrics of DrawingMetrics.
enum class TDrawingMode
{
    Screen,
    Page,
};

// The type sizes and lines of one way of drawing.
struct TDrawingMetrics
{
    int TitlePoints = 0;
    int BodyPoints = 0;
    // Pixels from one line to the next; 0 for lines as high as the body font the canvas holds on entry.
    int LineHeight = 0;
    // Lines between the start line and the title's.
    int TitleLinesDown = 0;
};

// The metrics of Mode with the type of PaperSize, from one table. On the screen, whatever the paper:
// 11-pixel lines, the title at 11 points and the body at 8, one line further down. On a page: lines as
// high as the body font the canvas holds on entry, the title and the body at the paper size's type (14
// and 10 points for A4, 10 and 5 for A6).
const TDrawingMetrics& DrawingMetrics(TDrawingMode Mode, TPaperSize PaperSize);

// How a run of text is set: bold, or plain.
enum class TTextStyle
{
    Bold,
    Normal,
};

// The font colour becomes Color, and the style bold alone (Bold) or none (Normal).
void SetTextStyle(TTextStyle Style, TColor Color, TCanvas& Canvas);

// Draws the title and the four quarter blocks of Calendar from StartLine on, in Mode, centred on Width
// (the surface's width on the screen, the printable area's on a page). Leaves the font "Courier New", at
// the mode's body size, plain and black. A failing canvas operation propagates; what was drawn stays.
void DrawCalendar(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine, TCanvas& Canvas);

// The box the texts of a drawing cover: each text from its x to its x plus its measured width, and from
// its y to its y plus the height of the font it is drawn in. Right and Bottom are exclusive.
struct TCalendarExtent
{
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// What DrawCalendar with the same arguments would cover, worked out by the same steps with every output
// measured instead of drawn: the same font changes and the same measured widths. Leaves the font as
// DrawCalendar does and draws nothing. A failing canvas operation propagates.
TCalendarExtent MeasureCalendar(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine,
                                TCanvas& Canvas);

// Where the parts of a drawing stand, each measured as MeasureCalendar measures the whole: the title, and
// the block of each month (Months[1] January to Months[12] December; slot 0 unused), which covers the
// month's name, its weekday header and its five week rows, over its third of its quarter's lines: the
// three blocks of a quarter start 29 characters apart (0, 29, 58), and the third ends with the longest
// line. Four rows of three blocks, January to March on top. Leaves the font as DrawCalendar does and draws
// nothing. A failing canvas operation propagates.
struct TCalendarParts
{
    TCalendarExtent Title;
    TCalendarExtent Months[13];
};

TCalendarParts MeasureCalendarParts(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine,
                                    TCanvas& Canvas);
