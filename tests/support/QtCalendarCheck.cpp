/*
 * Compares a drawn calendar with one worked out from std::chrono, by looking at the colour of the
 * ink in each character cell. CalendarSurfaceMismatch checks the title, then each quarter's two
 * heading lines and the day cells that ChronoMonthCells places. Each area that passes is claimed
 * in a map of pixels, and a last sweep requires every unclaimed pixel to be white. The first
 * mismatch ends the check and is returned as text.
 */
#include "tests/support/QtCalendarCheck.h"

#include "tests/support/QtTestSupport.h"

#include <QRect>

#include <chrono>
#include <vector>

namespace {

// The x of character 0; text lines have no such offset, so line n starts at y = 11 * n.
constexpr int Origin = 26;
constexpr int CharWidth = 7;
constexpr int LineHeight = 11;
// Each quarter takes eight lines from line 3: its header, the weekday line, five week rows, a blank.
constexpr int FirstHeaderLine = 3;
constexpr int LinesPerQuarter = 8;
// A month's block is 29 characters wide (7 cells of 4 and a space); a cell is " 12 " or "  5 ".
constexpr int BlockWidth = 29;
// The last column of the third block starts at character 29 * 2 + 4 * 6 = 82.
constexpr int CellWidth = 4;

// Characters From..From+Count-1 of text line Line.
QRect Chars(int Line, int From, int Count)
{
    // Chars(5, 2, 1) is the 7 x 11 rectangle at x 26 + 2 * 7 = 40, y 55.
    return QRect(Origin + From * CharWidth, Line * LineHeight, Count * CharWidth, LineHeight);
}

struct THueCount
{
    // Indexed by the number of the THue value, so it needs a slot for each hue.
    int Counts[5] = {};
    int operator[](THue Hue) const { return Counts[static_cast<int>(Hue)]; }
};

THueCount CountHues(const QImage& Image, const QRect& Area)
{
    THueCount Result;
    // Clipping keeps pixel() within the image; an area wholly outside gives an empty rectangle and
    // counts of zero.
    const QRect Inside = Area & Image.rect();
    for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
        for (int X = Inside.left(); X <= Inside.right(); ++X)
            ++Result.Counts[static_cast<int>(HueOf(Image.pixel(X, Y)))];
    return Result;
}

QString HueName(THue Hue)
{
    switch (Hue) {
    case THue::White:
        return "white";
    case THue::Maroon:
        return "maroon";
    case THue::Blue:
        return "blue";
    case THue::Black:
        return "black";
    case THue::Other:
        break;
    }
    return "another colour";
}

// Empty when Area holds ink of Expected only (more than a speck of it); else what it holds.
QString InkMismatch(const QImage& Image, const QRect& Area, THue Expected)
{
    const THueCount Count = CountHues(Image, Area);
    // Five pixels of the expected hue are the least that pass.
    if (Count[Expected] <= 4)
        return QString("no %1 ink").arg(HueName(Expected));
    // White is left out because the background shows between the strokes; a single pixel of any
    // other hue fails.
    for (THue Hue : {THue::Maroon, THue::Blue, THue::Black, THue::Other})
        if (Hue != Expected && Count[Hue] > 0)
            return QString("%1 %2 pixels among the %3").arg(Count[Hue]).arg(HueName(Hue), HueName(Expected));
    return {};
}

} // namespace

std::vector<TDayCell> ChronoMonthCells(int Year, int Month)
{
    using namespace std::chrono;
    const year_month First = std::chrono::year(Year) / month(unsigned(Month));
    // The column of the 1st, and so the number of empty cells before it.
    const int Offset = int(weekday(sys_days(First / 1)).c_encoding()); // 0..6, 0 = Sunday
    const int Days = int(unsigned((First / last).day()));
    std::vector<TDayCell> Cells;
    for (int Day = 1; Day <= Days; ++Day) {
        // January 2022 starts on a Saturday, so Offset is 6. Day 1 gets week 1, column 6; day 2
        // gets week 2, column 0; day 30 gets (29 + 6) / 7 + 1 = 6 and goes to row 1, column 0. A
        // sixth week needs an Offset of at least 5 and fills at most columns 0 and 1, so it never
        // meets the first week's days.
        const int Week = (Day - 1 + Offset) / 7 + 1; // 1..6
        Cells.push_back({Day, Week == 6 ? 1 : Week, (Day - 1 + Offset) % 7});
    }
    return Cells;
}

QString CalendarSurfaceMismatch(const QImage& Surface, int Year, const QStringList& Holidays)
{
    // One flag for each pixel, indexed by row and then column.
    std::vector<std::vector<bool>> Inked(size_t(Surface.height()), std::vector<bool>(size_t(Surface.width())));
    auto Claim = [&](const QRect& Area) {
        const QRect Inside = Area & Surface.rect();
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
            for (int X = Inside.left(); X <= Inside.right(); ++X)
                Inked[size_t(Y)][size_t(X)] = true;
    };

    // The 11-point title is taller than a line and reaches into the empty line below it.
    const QRect Title(0, LineHeight, Surface.width(), 2 * LineHeight);
    // The title area covers y 11 to 32 and ends just above the first quarter header at y 33.
    if (const QString Why = InkMismatch(Surface, Title, THue::Maroon); !Why.isEmpty())
        return "title: " + Why;
    Claim(Title);

    for (int Quarter = 0; Quarter < 4; ++Quarter) {
        const int Header = FirstHeaderLine + LinesPerQuarter * Quarter;
        for (const auto& [Line, Width] : {std::pair{Header, 84}, std::pair{Header + 1, 85}}) {
            if (const QString Why = InkMismatch(Surface, Chars(Line, 0, Width), THue::Blue); !Why.isEmpty())
                return QString("quarter %1, line %2: %3").arg(Quarter + 1).arg(Line).arg(Why);
            Claim(Chars(Line, 0, Width));
        }
        for (int Block = 0; Block < 3; ++Block) {
            const unsigned Month = unsigned(3 * Quarter + Block + 1);
            for (const TDayCell& Cell : ChronoMonthCells(Year, int(Month))) {
                const int Day = Cell.Day;
                const int Line = Header + 1 + Cell.Row;
                const int Start = BlockWidth * Block + CellWidth * Cell.Column;
                // Padded with zeros to match the entries of Holidays: day 9 of month 8 is "09/08".
                const QString Key = QString("%1/%2").arg(Day, 2, 10, QChar('0')).arg(Month, 2, 10, QChar('0'));
                const THue Hue = Holidays.contains(Key) ? THue::Maroon : THue::Black;
                const QString Where = QString("%1 (line %2, character %3)").arg(Key).arg(Line).arg(Start);
                if (const QString Why = InkMismatch(Surface, Chars(Line, Start + 2, 1), Hue); !Why.isEmpty())
                    return Where + ", units digit: " + Why;
                const QRect Tens = Chars(Line, Start + 1, 1);
                // A one-digit day must leave all 7 * 11 = 77 pixels of its tens place white.
                if (Day >= 10) {
                    if (const QString Why = InkMismatch(Surface, Tens, Hue); !Why.isEmpty())
                        return Where + ", tens digit: " + Why;
                } else if (const THueCount Count = CountHues(Surface, Tens);
                           Count[THue::White] != Tens.width() * Tens.height()) {
                    return Where + ": ink in the tens place of a one-digit day";
                }
                Claim(Chars(Line, Start, CellWidth));
            }
        }
    }

    // Nothing anywhere else: an empty cell, a margin or a blank line holds no ink.
    for (int Y = 0; Y < Surface.height(); ++Y)
        for (int X = 0; X < Surface.width(); ++X)
            if (!Inked[size_t(Y)][size_t(X)] && HueOf(Surface.pixel(X, Y)) != THue::White)
                return QString("%1 ink at %2,%3, where nothing is drawn")
                    .arg(HueName(HueOf(Surface.pixel(X, Y))))
                    .arg(X)
                    .arg(Y);
    return {};
}
