/*
 * Writes dates as fixed-width keys and looks them up by plain text comparison, so an entry matches
 * only in exactly that form: "9/8" never equals "09/08".
 */
#include "calendar/HolidayList.h"

#include <cassert>

std::string HolidayKey(std::int32_t Day, std::int32_t Month)
{
    assert(Day >= 0 && Day <= 99 && Month >= 0 && Month <= 99);
    const auto TwoDigits = [](std::int32_t N) {
        // Tens, then units: 9 gives "09". From 100 on, the first character would no longer be a
        // digit.
        return std::string{static_cast<char>('0' + N / 10), static_cast<char>('0' + N % 10)};
    };
    return TwoDigits(Day) + "/" + TwoDigits(Month);
}

bool THolidayList::IsHoliday(const std::string& Key) const
{
    assert(Count <= HolidayCapacity);
    // A count above the capacity would be a programming error; never read past the table even then.
    const int Used = Count <= HolidayCapacity ? Count : HolidayCapacity;
    for (int Entry = 1; Entry <= Used; ++Entry)
        if (Entries[Entry] == Key)
            return true;
    return false;
}

THolidayList DefaultHolidays()
{
    THolidayList List;
    List.Entries[1] = "01/01";
    List.Entries[2] = "01/05";
    List.Entries[3] = "09/08";
    List.Entries[4] = "25/12";
    // Must equal the last slot filled above, as the look-up stops there.
    List.Count = 4;
    return List;
}
