#pragma once
// The holiday list: dates compared as five-character keys "DD/MM".

#include <cstdint>
#include <string>

inline constexpr int HolidayCapacity = 20;

// "DD/MM" for Day of Month, each in two digits: the key a day of the calendar is looked up by.
std::string HolidayKey(std::int32_t Day, std::int32_t Month);

struct THolidayList
{
    // Entries[1..Count] are in use (slot 0 unused). An entry holds a built-in key or one line of a holiday
    // file exactly as read.
    std::string Entries[HolidayCapacity + 1];
    // 0..20.
    std::uint8_t Count = 0;

    // True when Key equals one of Entries[1..Count] exactly.
    bool IsHoliday(const std::string& Key) const;
};

// The four built-in dates, for a year without a holiday file: "01/01", "01/05", "09/08", "25/12".
THolidayList DefaultHolidays();
