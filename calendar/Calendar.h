#pragma once
// The calendar of one year as the window shows it and prints it: a value made from the year, its
// holidays and the paper size, which chooses the printed type size.

#include "calendar/HolidayList.h"
#include "calendar/YearGrid.h"

#include <cstdint>

// The printed type: A4 prints the body in 10 points (title 14), A6 in 5 (title 10).
enum class TPaperSize
{
    A4,
    A6,
};

struct TCalendar
{
    TYearGrid Grid;
    THolidayList Holidays;
    TPaperSize PaperSize = TPaperSize::A4;

    std::uint16_t Year() const { return Grid.Year; }
    bool IsHoliday(const std::string& Key) const { return Holidays.IsHoliday(Key); }
};

// The calendar of Year (1..65535) with Holidays, its grid built.
TCalendar MakeCalendar(std::uint16_t Year, THolidayList Holidays, TPaperSize PaperSize);
