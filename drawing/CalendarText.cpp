#include "drawing/CalendarText.h"

#include <array>
#include <cassert>
#include <cstddef>

// Each name is centred over its 29-character month block; the line is 84 characters, the week row less the
// three trailing spaces.
const char* const MonthTitles[4] = {
    "          January                     February                     March            ",
    "           April                        May                        June             ",
    "           July                       August                     September          ",
    "          October                     November                    December          ",
};

const char* const DayNames = "Sun Mon Tue Wed Thu Fri Sat";

std::string WeekdayHeaderLine()
{
    // Two spaces between the copies put each copy at the start of its month block (0, 29, 58).
    std::string Line = DayNames;
    Line += "  ";
    Line += DayNames;
    Line += "  ";
    Line += DayNames;
    return Line;
}

std::string DayText(std::int32_t N)
{
    return (N > 9 ? " " : "  ") + std::to_string(N);
}

namespace {

// Four characters for each day 1..31 (slot 0 unused): the number right-aligned in three, then a space.
constexpr std::array<std::array<char, 4>, 32> DayCells = [] {
    std::array<std::array<char, 4>, 32> Cells{};
    for (int Day = 1; Day <= 31; ++Day)
        Cells[static_cast<std::size_t>(Day)] = {' ', Day > 9 ? static_cast<char>('0' + Day / 10) : ' ',
                                                static_cast<char>('0' + Day % 10), ' '};
    return Cells;
}();

// A week row is always 87 characters: 3 blocks of 7 cells of 4, each block closed by a space.
constexpr std::size_t WeekRowLength = 3 * (7 * 4 + 1);

} // namespace

std::string_view DayCellText(std::int32_t Day)
{
    assert(Day >= 1 && Day <= 31);
    const auto& Cell = DayCells[static_cast<std::size_t>(Day)];
    return {Cell.data(), Cell.size()};
}

std::string PadNumber(std::int32_t N, std::uint8_t Width, char Fill)
{
    std::string Digits = std::to_string(N);
    const std::size_t Wanted = Width;
    if (Digits.size() >= Wanted)
        return Digits;
    return std::string(Wanted - Digits.size(), Fill) + Digits;
}

std::string ComposeWeekRow(const TCalendar& Calendar, int Quarter, int WeekRow, const THolidayCellHandler& OnHoliday)
{
    assert(Quarter >= 0 && Quarter <= 3);
    assert(WeekRow >= 1 && WeekRow <= 5);
    assert(OnHoliday);
    const int q = Quarter;
    const int w = WeekRow;
    const auto& DayGrid = Calendar.Grid.DayGrid;
    const THolidayDays Marked(Calendar.Holidays);

    std::string Pending;
    // Room for the whole row once, so appending never moves it.
    Pending.reserve(WeekRowLength);
    for (int m = 3 * q + 1; m <= 3 * q + 3; ++m) {
        for (int c = 1; c <= 7; ++c) {
            std::int32_t v = DayGrid[m][w][c];
            // Row 6 holds days only in columns 1 and 2, which row 1 leaves empty when a month needs row 6,
            // so the fold never hides a day of row 1.
            if (w == 1 && v == 0)
                v = DayGrid[m][6][c];
            if (v == 0) {
                Pending.append(4, ' ');
                continue;
            }
            assert(v >= 1 && v <= 31);
            if (Marked.Marks(v, m)) {
                // Hand the run over before the cell so the caller can draw them in reading order.
                OnHoliday(Pending, static_cast<std::uint8_t>(v));
                Pending.clear();
            } else {
                Pending += DayCellText(v);
            }
        }
        Pending += ' ';
    }
    return Pending;
}

std::string WeekRowText(const TCalendar& Calendar, int Quarter, int WeekRow)
{
    std::string Text;
    const auto Append = [&Text](const std::string& PlainRun, std::uint8_t Day) {
        Text += PlainRun;
        Text += DayCellText(Day);
    };
    const std::string LastRun = ComposeWeekRow(Calendar, Quarter, WeekRow, Append);
    Text += LastRun;
    return Text;
}

std::string CalendarTitle(const TCalendar& Calendar)
{
    return "Calendar for " + std::to_string(Calendar.Year());
}

std::string CalendarDescription(const TCalendar& Calendar)
{
    const auto& DayGrid = Calendar.Grid.DayGrid;
    const THolidayDays Marked(Calendar.Holidays);
    // By weekday column, 1 = Sunday as in DayGrid; slot 0 unused.
    static const char* const WeekdayNames[8] = {"",          "Sunday",   "Monday", "Tuesday",
                                                "Wednesday", "Thursday", "Friday", "Saturday"};
    std::string Text;
    for (int m = 1; m <= 12; ++m) {
        if (m > 1)
            Text += '\n';
        Text += MonthName(m);
        Text += ':';
        // The rows run down the month and the columns across each week, so the days come in order;
        // row 6 is read in its own place here, not folded into row 1 as the drawing folds it.
        bool First = true;
        for (int w = 1; w <= 6; ++w) {
            for (int c = 1; c <= 7; ++c) {
                const std::int32_t v = DayGrid[m][w][c];
                if (v == 0)
                    continue;
                Text += First ? " " : ", ";
                First = false;
                Text += WeekdayNames[c];
                Text += ' ';
                Text += std::to_string(v);
                if (Marked.Marks(v, m))
                    Text += " (holiday)";
            }
        }
        Text += '.';
    }
    return Text;
}
