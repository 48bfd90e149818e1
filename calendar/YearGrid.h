#pragma once
// The year grid: for one year, the week row and weekday column of every day of every month.
// Gregorian calendar for every year 1..65535, proleptic before 1582.

#include <cstdint>

// True for Gregorian leap years: divisible by 4, except century years not divisible by 400.
bool IsLeapYear(int Year);

// The days of each month of a common year, index 1..12 (slot 0 unused): the program's one table of month
// lengths. A leap year's February has one day more.
inline constexpr std::int32_t CommonYearMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The number of days of Month (1..12) in Year, Gregorian.
int DaysInMonth(int Year, int Month);

// The English name of Month (1..12): "January" .. "December".
const char* MonthName(int Month);

// The column (1 = Sunday .. 7 = Saturday) of 1 January of Year, Gregorian, for Year 1..65535.
int JanuaryFirstColumn(int Year);

struct TYearGrid
{
    // 1..65535 for a grid that BuildCalendar made; 0 in a grid made empty.
    std::uint16_t Year = 0;

    // Days of each month, index 1..12 (slot 0 unused): DaysInMonth(Year, Month) in a grid that
    // BuildCalendar made (for Year 0 too), 0 in a grid made by default.
    std::int32_t MonthDays[13] = {};

    // DayGrid[month 1..12][week row 1..6][weekday column 1..7, 1 = Sunday]: the day of the month that
    // stands there, 0 for an empty cell. Slot 0 of each index is unused and stays 0.
    std::int32_t DayGrid[13][7][8] = {};
};

// The grid of Year. For Year 0 (outside the range) every cell is empty, so nothing is guessed for it.
TYearGrid BuildCalendar(std::uint16_t Year);
