#pragma once
// The holiday list: dates compared as five-character keys "DD/MM".

#include <cassert>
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

// The days of the year a holiday list marks, looked up by month and day without making or comparing keys:
// Marks(Day, Month) is List.IsHoliday(HolidayKey(Day, Month)) for Day 1..31 and Month 1..12. Made from the
// list as it stands; a later change of the list is not seen.
class THolidayDays
{
public:
    explicit THolidayDays(const THolidayList& List);
    bool Marks(std::int32_t Day, std::int32_t Month) const
    {
        assert(Day >= 1 && Day <= 31 && Month >= 1 && Month <= 12);
        return (Months[Month] >> Day & 1U) != 0;
    }

private:
    // Bit Day (1..31) of Months[Month] (1..12); slot 0 and bit 0 unused.
    std::uint32_t Months[13] = {};
};

// The four built-in dates, for a year without a holiday file: "01/01", "01/05", "09/08", "25/12".
THolidayList DefaultHolidays();
