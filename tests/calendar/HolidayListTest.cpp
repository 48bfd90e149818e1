#include "calendar/HolidayList.h"
#include "tests/support/CalendarTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HolidayListTest : public TCalendarTest
{
};

TEST_F(HolidayListTest, DefaultsAreTheFourBuiltInDatesAndLeaveTheLaterEntriesAlone)
{
    Holidays[5] = "02/02";
    Holidays[20] = "left over";
    HolidayCount = 7;

    SetDefaultHolidays();

    EXPECT_EQ(HolidayCount, 4);
    EXPECT_EQ(Holidays[0], "");
    EXPECT_EQ(Holidays[1], "01/01");
    EXPECT_EQ(Holidays[2], "01/05");
    EXPECT_EQ(Holidays[3], "09/08");
    EXPECT_EQ(Holidays[4], "25/12");
    EXPECT_EQ(Holidays[5], "02/02");
    EXPECT_EQ(Holidays[20], "left over");
    // Entry 5 is no longer in use, though it still holds a valid key.
    EXPECT_FALSE(IsHoliday("02/02"));
}

TEST_F(HolidayListTest, KeysMatchTheDefaultsOnlyExactly)
{
    SetDefaultHolidays();
    const struct
    {
        const char* Key;
        bool Found;
    } Cases[] = {
        {"01/01", true},    {"01/05", true},  {"09/08", true},   {"25/12", true},
        {"05/01", false}, // the day comes first
        {"1/5", false},     {"01/5", false},  {" 01/05", false}, {"01/05 ", false},
        {"01/05\r", false}, {"01-05", false}, {"", false},       {"01/05/2022", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Key);
        EXPECT_EQ(IsHoliday(Case.Key), Case.Found);
    }
}

TEST_F(HolidayListTest, EntriesNotInKeyFormNeverMatchACellKey)
{
    // As a holiday file may hold them: no leading zeros, blanks, the month first, a line end left over.
    Holidays[1] = "1/5";
    Holidays[2] = " 01/05";
    Holidays[3] = "01/05 ";
    Holidays[4] = "05/01";
    Holidays[5] = "01/05\r";
    HolidayCount = 5;
    EXPECT_FALSE(IsHoliday("01/05"));
    EXPECT_TRUE(IsHoliday("05/01")); // 5 January, as written
}

TEST_F(HolidayListTest, CountZeroMarksNoDay)
{
    SetDefaultHolidays();
    HolidayCount = 0;
    EXPECT_FALSE(IsHoliday("01/01"));
    EXPECT_FALSE(IsHoliday(""));
}

TEST_F(HolidayListTest, OnlyEntriesUpToTheCountAreCompared)
{
    for (int Entry = 1; Entry <= HolidayCapacity; ++Entry)
        Holidays[Entry] = std::string(Entry < 10 ? "0" : "") + std::to_string(Entry) + "/03";

    for (int Count = 0; Count <= HolidayCapacity; ++Count) {
        SCOPED_TRACE(Count);
        HolidayCount = static_cast<std::uint8_t>(Count);
        EXPECT_EQ(IsHoliday("01/03"), Count >= 1);
        EXPECT_EQ(IsHoliday(Holidays[static_cast<std::size_t>(Count == 0 ? 1 : Count)]), Count >= 1);
        if (Count < HolidayCapacity) {
            EXPECT_FALSE(IsHoliday(Holidays[static_cast<std::size_t>(Count + 1)]));
        }
    }
}

TEST_F(HolidayListTest, AKeyListedTwiceIsStillOneHoliday)
{
    Holidays[1] = "25/12";
    Holidays[2] = "25/12";
    HolidayCount = 2;
    EXPECT_TRUE(IsHoliday("25/12"));
    HolidayCount = 1;
    EXPECT_TRUE(IsHoliday("25/12"));
}

} // namespace
