/*
 * Checks how holiday dates are stored as text keys and looked up, either by key through the list
 * or by day and month through a THolidayDays built from it. The tests fill a list from the
 * built-in dates or slot by slot, set its count, and then query it. Entries are numbered from 1,
 * and the count is the last slot that takes part, so a test that writes slots directly must also
 * set the count. Matching is on exact text: a near miss is simply not a holiday, not an error.
 */
#include "calendar/HolidayList.h"
#include "tests/support/CalendarTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

class HolidayListTest : public TCalendarTest
{
protected:
    // GoogleTest builds a new fixture for each test, so changes to the list never carry over.
    // DaysMarkedAreTheEntriesInKeyFormOnly relies on its count starting at zero.
    THolidayList List;
};

TEST_F(HolidayListTest, HolidayKeyIsDayThenMonthInTwoDigits)
{
    EXPECT_EQ(HolidayKey(9, 8), "09/08");
    EXPECT_EQ(HolidayKey(1, 5), "01/05");
    EXPECT_EQ(HolidayKey(25, 12), "25/12");
    EXPECT_EQ(HolidayKey(31, 10), "31/10");
}

TEST_F(HolidayListTest, DefaultsAreTheFourBuiltInDates)
{
    List = DefaultHolidays();

    EXPECT_EQ(List.Count, 4);
    EXPECT_EQ(List.Entries[0], "");
    EXPECT_EQ(List.Entries[1], "01/01");
    EXPECT_EQ(List.Entries[2], "01/05");
    EXPECT_EQ(List.Entries[3], "09/08");
    EXPECT_EQ(List.Entries[4], "25/12");
    EXPECT_EQ(List.Entries[5], "");
}

TEST_F(HolidayListTest, KeysMatchTheDefaultsOnlyExactly)
{
    List = DefaultHolidays();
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
        EXPECT_EQ(List.IsHoliday(Case.Key), Case.Found);
    }
}

TEST_F(HolidayListTest, EntriesNotInKeyFormNeverMatchACellKey)
{
    // As a holiday file may hold them: no leading zeros, blanks, the month first, a line end left over.
    List.Entries[1] = "1/5";
    List.Entries[2] = " 01/05";
    List.Entries[3] = "01/05 ";
    List.Entries[4] = "05/01";
    List.Entries[5] = "01/05\r";
    // Without this count the slots above would not be compared, and the next expectation would
    // hold for the wrong reason.
    List.Count = 5;
    EXPECT_FALSE(List.IsHoliday("01/05"));
    EXPECT_TRUE(List.IsHoliday("05/01")); // 5 January, as written
}

TEST_F(HolidayListTest, CountZeroMarksNoDay)
{
    List = DefaultHolidays();
    List.Count = 0;
    EXPECT_FALSE(List.IsHoliday("01/01"));
    EXPECT_FALSE(List.IsHoliday(""));
}

TEST_F(HolidayListTest, OnlyEntriesUpToTheCountAreCompared)
{
    for (int Entry = 1; Entry <= HolidayCapacity; ++Entry)
        List.Entries[Entry] = std::string(Entry < 10 ? "0" : "") + std::to_string(Entry) + "/03";

    // With a count of 3, "03/03" in slot 3 is found and "04/03" in slot 4 is not.
    for (int Count = 0; Count <= HolidayCapacity; ++Count) {
        SCOPED_TRACE(Count);
        List.Count = static_cast<std::uint8_t>(Count);
        EXPECT_EQ(List.IsHoliday("01/03"), Count >= 1);
        // A count of zero has no last entry, so slot 1 is asked for instead and must not match.
        EXPECT_EQ(List.IsHoliday(List.Entries[static_cast<std::size_t>(Count == 0 ? 1 : Count)]), Count >= 1);
        // At full capacity there is no slot after the count to read.
        if (Count < HolidayCapacity) {
            EXPECT_FALSE(List.IsHoliday(List.Entries[static_cast<std::size_t>(Count + 1)]));
        }
    }
}

TEST_F(HolidayListTest, AKeyListedTwiceIsStillOneHoliday)
{
    List.Entries[1] = "25/12";
    List.Entries[2] = "25/12";
    List.Count = 2;
    EXPECT_TRUE(List.IsHoliday("25/12"));
    // Drops the second copy from the comparison; the first must match by itself.
    List.Count = 1;
    EXPECT_TRUE(List.IsHoliday("25/12"));
}

// The look-up by month and day marks exactly the days whose key is an entry, whatever else the list holds.
TEST_F(HolidayListTest, DaysMarkedAreTheEntriesInKeyFormOnly)
{
    const char* const Lines[] = {"01/01", "29/02", "31/02", "31/12", "1/5",   " 01/05", "01/05 ", "01/05\r",
                                 "00/01", "32/01", "01/13", "01/00", "1a/05", "25/12x", "15-06",  ""};
    for (const char* Line : Lines)
        List.Entries[++List.Count] = Line;
    // Beyond the count: never marked.
    List.Entries[List.Count + 1] = "24/12";
    // 31 February is expected too: the look-up goes by day and month numbers, without checking the
    // month's length.
    const std::set<std::pair<int, int>> Marked = {{1, 1}, {29, 2}, {31, 2}, {31, 12}};

    const THolidayDays Days(List);
    for (int Month = 1; Month <= 12; ++Month)
        for (int Day = 1; Day <= 31; ++Day)
            EXPECT_EQ(Days.Marks(Day, Month), Marked.count({Day, Month}) == 1) << Day << "/" << Month;
}

TEST_F(HolidayListTest, AnEmptyListMarksNoDay)
{
    // The keys stay in their slots, so only the zero count keeps 1 January and the others
    // unmarked.
    List = DefaultHolidays();
    List.Count = 0;
    const THolidayDays Days(List);
    for (int Month = 1; Month <= 12; ++Month)
        for (int Day = 1; Day <= 31; ++Day)
            EXPECT_FALSE(Days.Marks(Day, Month)) << Day << "/" << Month;
}

} // namespace
