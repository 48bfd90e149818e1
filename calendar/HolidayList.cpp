#include "calendar/HolidayList.h"

#include <cassert>

std::string HolidayKey(std::int32_t Day, std::int32_t Month)
{
    assert(Day >= 0 && Day <= 99 && Month >= 0 && Month <= 99);
    const auto TwoDigits = [](std::int32_t N) {
        return std::string{static_cast<char>('0' + N / 10), static_cast<char>('0' + N % 10)};
    };
    return TwoDigits(Day) + "/" + TwoDigits(Month);
}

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
