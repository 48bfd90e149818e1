#include "calendar/YearGrid.h"

#include <cassert>

bool IsLeapYear(int Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int DaysInMonth(int Year, int Month)
{
    assert(Month >= 1 && Month <= 12);
    return Month == 2 && IsLeapYear(Year) ? 29 : CommonYearMonthDays[Month];
}

const char* MonthName(int Month)
{
    assert(Month >= 1 && Month <= 12);
    static const char* const Names[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                          "July", "August",  "September", "October", "November", "December"};
    return Names[Month];
}

int JanuaryFirstColumn(int Year)
{
    assert(Year >= 1 && Year <= 65535);
    // 1 January of year 1 was a Monday (1, counting Sunday as 0). Each year moves 1 January on by one weekday
    // (365 = 52 * 7 + 1), each leap year by one more: Monday + (Year - 1) + LeapDays = Year + LeapDays.
    const std::int32_t Before = Year - 1;
    const std::int32_t LeapDays = Before / 4 - Before / 100 + Before / 400;
    // 0 = Sunday .. 6 = Saturday; the dividend is at most 81426 for Year 65535.
    const std::int32_t Weekday = (Year + LeapDays) % 7;
    return Weekday + 1;
}

TYearGrid BuildCalendar(std::uint16_t Year)
{
    TYearGrid Grid;
    Grid.Year = Year;
    const std::int32_t Y = Year;
    for (std::int32_t m = 1; m <= 12; ++m)
        Grid.MonthDays[m] = DaysInMonth(Y, m);
    // Year 0 has no place in the grid: every cell stays empty rather than guess a calendar for it.
    if (Y == 0)
        return Grid;

    // Empty cells in front of day 1 of the month being built: 0..6.
    std::int32_t d = JanuaryFirstColumn(Y) - 1;
    for (std::int32_t m = 1; m <= 12; ++m) {
        std::int32_t c = 0;
        for (std::int32_t i = 1; i <= Grid.MonthDays[m]; ++i) {
            // Day i takes the linear position d + i - 1, seven to a row; at most 6 + 31 - 1 = 36, so row 6.
            const std::int32_t w = (d + i - 1) / 7 + 1;
            c = d + i - 7 * (w - 1);
            assert(w >= 1 && w <= 6);
            assert(c >= 1 && c <= 7);
            Grid.DayGrid[m][w][c] = i;
        }

        // The next month starts in the column after this month's last day, or on Sunday after a Saturday.
        d = c == 7 ? 0 : c;
    }
    return Grid;
}
