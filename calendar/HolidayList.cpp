#include "calendar/HolidayList.h"

#include <cassert>

void SetDefaultHolidays()
{
    Holidays[1] = "01/01";
    Holidays[2] = "01/05";
    Holidays[3] = "09/08";
    Holidays[4] = "25/12";
    HolidayCount = 4;
}

bool IsHoliday(const std::string& Key)
{
    assert(HolidayCount <= HolidayCapacity);
    // A count above the capacity would be a programming error; never read past the table even then.
    const int Count = HolidayCount <= HolidayCapacity ? HolidayCount : HolidayCapacity;
    for (int Entry = 1; Entry <= Count; ++Entry)
        if (Holidays[Entry] == Key)
            return true;
    return false;
}
