#pragma once
// The holiday list: dates compared as five-character keys "DD/MM".

#include <cstdint>
#include <string>

inline constexpr int HolidayCapacity = 20;

// Holidays[1..HolidayCount] are in use (slot 0 unused). An entry holds a built-in key or one line of a
// holiday file exactly as read. Entries beyond the count may hold older text; nothing reads them.
inline std::string Holidays[HolidayCapacity + 1];
// 0..20. Written by SetDefaultHolidays and by holiday loading.
inline std::uint8_t HolidayCount = 0;

// "DD/MM" for Day of Month, each in two digits: the key a day of the calendar is looked up by.
std::string HolidayKey(std::int32_t Day, std::int32_t Month);

// Entries 1..4 become "01/01", "01/05", "09/08", "25/12" and HolidayCount 4. Entries 5..20 are left
// alone.
void SetDefaultHolidays();

// True when Key equals one of Holidays[1..HolidayCount] exactly.
bool IsHoliday(const std::string& Key);
