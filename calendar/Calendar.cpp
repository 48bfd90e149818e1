/*
 * Builds the year's grid and moves the given holidays in beside it.
 */
#include "calendar/Calendar.h"

#include <utility>

TCalendar MakeCalendar(std::uint16_t Year, THolidayList Holidays, TPaperSize PaperSize)
{
    return TCalendar{BuildCalendar(Year), std::move(Holidays), PaperSize};
}
