#include "drawing/CalendarDrawing.h"

#include "drawing/CalendarText.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

void SetTextStyle(TTextStyle Style, TColor Color, TCanvas& Canvas)
{
    Canvas.SetFontColor(Color);
    Canvas.SetFontBold(Style == TTextStyle::Bold);
}

const TDrawingMetrics& DrawingMetrics(TDrawingMode Mode, TPaperSize PaperSize)
{
    // The screen's type is fixed by the window's design; the page's follows the paper size.
    static constexpr TDrawingMetrics Screen{11, 8, 11, 1};
    static constexpr TDrawingMetrics PageA4{14, 10, 0, 0};
    static constexpr TDrawingMetrics PageA6{10, 5, 0, 0};
    if (Mode == TDrawingMode::Screen)
        return Screen;
    return PaperSize == TPaperSize::A4 ? PageA4 : PageA6;
}

namespace {

// The left edge that centres a text of TextWidth on Width, truncated toward zero to a whole pixel (a text
// wider than Width gives a negative x): the column origin and the title start on the pixel grid, and
// with whole widths this is the integer division (Width - TextWidth) / 2.
double Centred(int Width, double TextWidth)
{
    return std::trunc((Width - TextWidth) / 2);
}

// Where each text of the drawing goes: drawn on the canvas, or only measured.
using TTextSink = std::function<void(double X, std::int32_t Y, const std::string& Text)>;

void LayOutCalendar(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine, TCanvas& Canvas,
                    const TTextSink& Output);

} // namespace

void DrawCalendar(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine, TCanvas& Canvas)
{
    LayOutCalendar(Calendar, Mode, Width, StartLine, Canvas,
                   [&Canvas](double X, std::int32_t Y, const std::string& Text) { Canvas.TextOut(X, Y, Text); });
}

TCalendarExtent MeasureCalendar(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine,
                                TCanvas& Canvas)
{
    TCalendarExtent Extent;
    bool First = true;
    LayOutCalendar(Calendar, Mode, Width, StartLine, Canvas, [&](double X, std::int32_t Y, const std::string& Text) {
        // The font at this moment is the one the text would be drawn in; its height is negative.
        const double Right = X + Canvas.TextWidth(Text);
        const double Bottom = static_cast<double>(Y) - Canvas.FontHeight();
        if (First) {
            Extent = {X, static_cast<double>(Y), Right, Bottom};
            First = false;
            return;
        }
        Extent.Left = std::min(Extent.Left, X);
        Extent.Top = std::min(Extent.Top, static_cast<double>(Y));
        Extent.Right = std::max(Extent.Right, Right);
        Extent.Bottom = std::max(Extent.Bottom, Bottom);
    });
    return Extent;
}

TCalendarParts MeasureCalendarParts(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine,
                                    TCanvas& Canvas)
{
    // The drawing's lines in order: the title's, then seven for each quarter (the month names, the
    // weekday header, five week rows). A line is told by its y; a week row comes in several runs.
    constexpr int LinesPerQuarter = 7;
    constexpr int BlockCharacters = 29;
    TCalendarParts Parts;
    int Line = -1;
    std::int32_t LineY = 0;
    LayOutCalendar(Calendar, Mode, Width, StartLine, Canvas, [&](double X, std::int32_t Y, const std::string& Text) {
        const bool NewLine = Line < 0 || Y != LineY;
        if (NewLine) {
            ++Line;
            LineY = Y;
        }
        const double Right = X + Canvas.TextWidth(Text);
        const double Bottom = static_cast<double>(Y) - Canvas.FontHeight();
        if (Line == 0) {
            Parts.Title = {X, static_cast<double>(Y), Right, Bottom};
            return;
        }
        const int Quarter = (Line - 1) / LinesPerQuarter;
        assert(Quarter >= 0 && Quarter <= 3);
        TCalendarExtent* Blocks = &Parts.Months[1 + 3 * Quarter];
        if (NewLine && (Line - 1) % LinesPerQuarter == 0) {
            // The quarter's first line starts at the column origin, in the body font.
            const double BlockWidth = Canvas.TextWidth(std::string(BlockCharacters, ' '));
            for (int Block = 0; Block < 3; ++Block)
                Blocks[Block] = {X + Block * BlockWidth, static_cast<double>(Y), X + (Block + 1) * BlockWidth, Bottom};
        }
        Blocks[2].Right = std::max(Blocks[2].Right, Right);
        for (int Block = 0; Block < 3; ++Block)
            Blocks[Block].Bottom = std::max(Blocks[Block].Bottom, Bottom);
    });
    return Parts;
}

namespace {

void LayOutCalendar(const TCalendar& Calendar, TDrawingMode Mode, int Width, std::int32_t StartLine, TCanvas& Canvas,
                    const TTextSink& Output)
{
    std::string PendingText;
    std::int32_t LineCounter = StartLine;
    std::int32_t LineHeight = 0;
    // Whole pixels except on a surface that measures finer than its pixels, where the runs of a row
    // advance by fractions (6.5 a character at ratio 2) and each still starts where the last one ended.
    double ColumnOrigin = 0;
    double CurrentX = 0;
    const std::string TitleText = CalendarTitle(Calendar);
    const std::string WeekdayLine = WeekdayHeaderLine();

    Canvas.SetFontName("Courier New");
    SetTextStyle(TTextStyle::Bold, clMaroon, Canvas);

    // The column origin is measured before any size is set, so it centres the first header line in
    // bold at the body size the font holds on entry; the title is then centred at its own size. A page's
    // lines are as high as that body font, so its height is asked for before the title's size is set.
    const TDrawingMetrics& Metrics = DrawingMetrics(Mode, Calendar.PaperSize);
    LineHeight = Metrics.LineHeight != 0 ? Metrics.LineHeight : -Canvas.FontHeight();
    LineCounter += Metrics.TitleLinesDown;
    ColumnOrigin = Centred(Width, Canvas.TextWidth(MonthTitles[0]));
    Canvas.SetFontSize(Metrics.TitlePoints);
    Output(Centred(Width, Canvas.TextWidth(TitleText)), LineCounter * LineHeight, TitleText);
    Canvas.SetFontSize(Metrics.BodyPoints);

    CurrentX = ColumnOrigin;
    ++LineCounter;

    // Draws the plain run in front of a holiday cell, then the cell in bold maroon, each where the last
    // output ended. An empty run is still output (it shows nothing and advances by 0).
    auto DrawHoliday = [&](const std::string& PlainRun, std::uint8_t Day) {
        Output(CurrentX, LineCounter * LineHeight, PlainRun);
        CurrentX += Canvas.TextWidth(PlainRun);
        SetTextStyle(TTextStyle::Bold, clMaroon, Canvas);
        PendingText = DayCellText(Day);
        Output(CurrentX, LineCounter * LineHeight, PendingText);
        CurrentX += Canvas.TextWidth(PendingText);
        SetTextStyle(TTextStyle::Normal, clBlack, Canvas);
        PendingText.clear();
    };

    for (int Quarter = 0; Quarter <= 3; ++Quarter) {
        SetTextStyle(TTextStyle::Bold, clBlue, Canvas);
        ++LineCounter;
        Output(CurrentX, LineCounter * LineHeight, MonthTitles[Quarter]);
        ++LineCounter;
        Output(CurrentX, LineCounter * LineHeight, WeekdayLine);
        ++LineCounter;
        SetTextStyle(TTextStyle::Normal, clBlack, Canvas);
        for (int WeekRow = 1; WeekRow <= 5; ++WeekRow) {
            PendingText = ComposeWeekRow(Calendar, Quarter, WeekRow, DrawHoliday);
            Output(CurrentX, LineCounter * LineHeight, PendingText);
            ++LineCounter;
            CurrentX = ColumnOrigin;
            PendingText.clear();
        }
    }
}

} // namespace
