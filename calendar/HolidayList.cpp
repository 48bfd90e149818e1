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

THolidayDays::THolidayDays(const THolidayList& List)
{
    assert(List.Count <= HolidayCapacity);
    const int Used = List.Count <= HolidayCapacity ? List.Count : HolidayCapacity;
    const auto Digit = [](char C) { return C >= '0' && C <= '9'; };
    for (int Entry = 1; Entry <= Used; ++Entry) {
        // Only an entry in key form, "DD/MM" with a day and a month that a cell can have, equals a cell's key.
        const std::string& Key = List.Entries[Entry];
        if (Key.size() != 5 || !Digit(Key[0]) || !Digit(Key[1]) || Key[2] != '/' || !Digit(Key[3]) || !Digit(Key[4]))
            continue;
        const int Day = (Key[0] - '0') * 10 + (Key[1] - '0');
        const int Month = (Key[3] - '0') * 10 + (Key[4] - '0');
        if (Day >= 1 && Day <= 31 && Month >= 1 && Month <= 12)
            Months[Month] |= std::uint32_t{1} << Day;
    }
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
