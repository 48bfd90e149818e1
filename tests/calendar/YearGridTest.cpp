#include "calendar/YearGrid.h"
#include "tests/support/CalendarTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

class YearGridTest : public TCalendarTest
{
protected:
    void Build(int Year) { Grid = BuildCalendar(static_cast<std::uint16_t>(Year)); }

    TYearGrid Grid;
};

struct TCellPlace
{
    int Row = 0;
    int Column = 0;
};

// Where each day of Month stands, found by reading the grid; index 0 unused, {0, 0} for a day not found.
struct TMonthPlaces
{
    TCellPlace Day[32];
};

TMonthPlaces PlacesOfDays(const TYearGrid& Grid, int Month)
{
    const auto& DayGrid = Grid.DayGrid;
    TMonthPlaces Places{};
    for (int w = 1; w <= 6; ++w)
        for (int c = 1; c <= 7; ++c) {
            const std::int32_t Day = DayGrid[Month][w][c];
            if (Day >= 1 && Day <= 31)
                Places.Day[Day] = {w, c};
        }
    return Places;
}

// Checks the grid of the year just built for the invariants that hold whatever the weekdays are, and returns
// the column of 31 December (0 after a failure) so that the caller can chain years. Fails with the first fault
// only, to keep a wrong build from flooding the output over thousands of years.
// Which years are leap years is checked elsewhere, against literal years and std::chrono.
::testing::AssertionResult GridHoldsItsInvariants(const TYearGrid& Grid, int Year, int& LastColumn)
{
    const auto& DayGrid = Grid.DayGrid;
    const auto& MonthDays = Grid.MonthDays;
    LastColumn = 0;
    if (Grid.Year != Year)
        return ::testing::AssertionFailure() << Year << ": the grid is of " << Grid.Year;
    if (MonthDays[2] != 28 && MonthDays[2] != 29)
        return ::testing::AssertionFailure() << Year << ": February has " << MonthDays[2] << " days";
    int PreviousColumn = 0;
    for (int m = 1; m <= 12; ++m) {
        int Expected = 1;
        int FirstColumn = 0;
        int LastRow = 0;
        for (int w = 1; w <= 6; ++w)
            for (int c = 1; c <= 7; ++c) {
                const std::int32_t Day = DayGrid[m][w][c];
                if (Day == 0)
                    continue;
                if (Day != Expected)
                    return ::testing::AssertionFailure() << Year << "/" << m << ": row " << w << " column " << c
                                                         << " holds " << Day << ", expected " << Expected;
                if (Day == 1)
                    FirstColumn = c;
                // Reading order without gaps: a day's cell directly follows the previous day's cell.
                if (Day > 1 && !(c > 1 ? DayGrid[m][w][c - 1] == Day - 1 : DayGrid[m][w - 1][7] == Day - 1))
                    return ::testing::AssertionFailure() << Year << "/" << m << ": gap before day " << Day;
                if (Day == 1 && w != 1)
                    return ::testing::AssertionFailure() << Year << "/" << m << ": day 1 in row " << w;
                LastRow = w;
                LastColumn = c;
                ++Expected;
            }
        if (Expected - 1 != MonthDays[m])
            return ::testing::AssertionFailure() << Year << "/" << m << ": " << Expected - 1 << " days shown";
        if (LastRow < 4 || LastRow > 6)
            return ::testing::AssertionFailure() << Year << "/" << m << ": last day in row " << LastRow;
        if (PreviousColumn != 0 && FirstColumn != PreviousColumn % 7 + 1)
            return ::testing::AssertionFailure() << Year << "/" << m << ": starts in column " << FirstColumn
                                                 << " after a month ending in column " << PreviousColumn;
        PreviousColumn = LastColumn;
    }
    return ::testing::AssertionSuccess();
}

// The loops over thousands of years test with plain comparisons and fail once, with the first fault: the
// assertion macros cost too much per cell in a sanitizer build, and one wrong build would flood the output.
TEST_F(YearGridTest, EveryYearKeepsTheInvariantsAndFollowsOnFromTheYearBefore)
{
    int PreviousLastColumn = 0;
    for (int Year = 1; Year <= 65535; ++Year) {
        Build(Year);
        int LastColumn = 0;
        const ::testing::AssertionResult Holds = GridHoldsItsInvariants(Grid, Year, LastColumn);
        if (!Holds)
            FAIL() << Holds.message();
        // Slot 0 of every index is not part of the grid: no build writes there.
        if (Grid.DayGrid[0][0][0] != 0 || Grid.DayGrid[1][0][1] != 0 || Grid.DayGrid[1][1][0] != 0)
            FAIL() << Year << ": a build wrote into slot 0";
        if (Year > 1 && JanuaryFirstColumn(Year) != PreviousLastColumn % 7 + 1)
            FAIL() << Year << ": 1 January in column " << JanuaryFirstColumn(Year) << " after 31 December in column "
                   << PreviousLastColumn;
        PreviousLastColumn = LastColumn;
    }
}

TEST_F(YearGridTest, EveryDayOfYears1To9999StandsInItsGregorianWeekday)
{
    using namespace std::chrono;
    for (int Year = 1; Year <= 9999; ++Year) {
        Build(Year);
        const std::chrono::year ChronoYear{Year};
        for (unsigned Month = 1; Month <= 12; ++Month) {
            const TMonthPlaces Places = PlacesOfDays(Grid, static_cast<int>(Month));
            const unsigned Length = static_cast<unsigned>((ChronoYear / month{Month} / last).day());
            if (Grid.MonthDays[Month] != static_cast<std::int32_t>(Length))
                FAIL() << Year << "/" << Month << " has " << Grid.MonthDays[Month] << " days, not " << Length;
            if (DaysInMonth(Year, static_cast<int>(Month)) != static_cast<int>(Length))
                FAIL() << "DaysInMonth(" << Year << ", " << Month << ") is not " << Length;
            // The weekday of day 1 comes from the date; the later days by weekday arithmetic, which is far
            // cheaper than a date conversion per day in a sanitizer build.
            const weekday First{sys_days{ChronoYear / month{Month} / day{1}}};
            for (unsigned Day = 1; Day <= Length; ++Day) {
                const weekday Weekday = First + days{Day - 1};
                // c_encoding: 0 = Sunday, as column 1.
                const int Column = static_cast<int>(Weekday.c_encoding()) + 1;
                if (Places.Day[Day].Column != Column)
                    FAIL() << Year << "/" << Month << "/" << Day << " in column " << Places.Day[Day].Column << ", not "
                           << Column;
            }
        }
    }
}

struct TCellCase
{
    const char* Name;
    int Year;
    int Month;
    int Day;
    int Row;
    int Column;
};

void PrintTo(const TCellCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class YearGridCellTest : public YearGridTest, public ::testing::WithParamInterface<TCellCase>
{
};

TEST_P(YearGridCellTest, DayStandsInItsCell)
{
    const TCellCase& Case = GetParam();
    Build(Case.Year);
    const TCellPlace Place = PlacesOfDays(Grid, Case.Month).Day[Case.Day];
    EXPECT_EQ(Place.Row, Case.Row);
    EXPECT_EQ(Place.Column, Case.Column);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, YearGridCellTest,
    ::testing::Values(
        TCellCase{"Year2022January1", 2022, 1, 1, 1, 7}, TCellCase{"Year2022January30", 2022, 1, 30, 6, 1},
        TCellCase{"Year2022January31", 2022, 1, 31, 6, 2}, TCellCase{"Year2022July31", 2022, 7, 31, 6, 1},
        TCellCase{"Year2022October31", 2022, 10, 31, 6, 2}, TCellCase{"Year2023January1", 2023, 1, 1, 1, 1},
        TCellCase{"Year2023April30", 2023, 4, 30, 6, 1}, TCellCase{"Year2023July31", 2023, 7, 31, 6, 2},
        TCellCase{"Year2023December31", 2023, 12, 31, 6, 1}, TCellCase{"Year2024January1", 2024, 1, 1, 1, 2},
        TCellCase{"Year2024February1", 2024, 2, 1, 1, 5}, TCellCase{"Year2024February29", 2024, 2, 29, 5, 5},
        TCellCase{"Year2024March1", 2024, 3, 1, 1, 6}, TCellCase{"Year2024March31", 2024, 3, 31, 6, 1},
        TCellCase{"Year2025January1", 2025, 1, 1, 1, 4}, TCellCase{"Year2015February1", 2015, 2, 1, 1, 1},
        TCellCase{"Year2015February28", 2015, 2, 28, 4, 7}, TCellCase{"Year1900March1", 1900, 3, 1, 1, 5},
        TCellCase{"Year2100February28", 2100, 2, 28, 5, 1}, TCellCase{"Year2100March1", 2100, 3, 1, 1, 2},
        TCellCase{"Year1January1", 1, 1, 1, 1, 2}, TCellCase{"Year65535January1", 65535, 1, 1, 1, 3},
        TCellCase{"Year9999December31", 9999, 12, 31, 5, 6}),
    [](const ::testing::TestParamInfo<TCellCase>& Info) { return std::string(Info.param.Name); });

TEST_F(YearGridTest, FebruaryFollowsTheGregorianLeapRule)
{
    const struct
    {
        int Year;
        std::int32_t Days;
    } Cases[] = {{1, 28},    {4, 29},    {100, 28},  {400, 29},  {1900, 28},  {2000, 29},
                 {2023, 28}, {2024, 29}, {2100, 28}, {2400, 29}, {65532, 29}, {65535, 28}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Year);
        Build(Case.Year);
        EXPECT_EQ(Grid.MonthDays[2], Case.Days);
        EXPECT_EQ(IsLeapYear(Case.Year), Case.Days == 29);
    }
}

TEST_F(YearGridTest, OnlyThe31DayMonthsStartingLateReachRow6)
{
    const struct
    {
        int Year;
        std::vector<int> Months;
    } Cases[] = {{2022, {1, 7, 10}}, {2023, {4, 7, 12}}, {2024, {3, 6}}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Year);
        Build(Case.Year);
        std::vector<int> Reaching;
        for (int m = 1; m <= 12; ++m)
            if (Grid.DayGrid[m][6][1] != 0)
                Reaching.push_back(m);
        EXPECT_EQ(Reaching, Case.Months);
    }
}

TEST_F(YearGridTest, FebruaryStartingOnSundayOfACommonYearFillsFourRowsExactly)
{
    Build(2015);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(Grid.DayGrid[2][1][c], c);
        EXPECT_EQ(Grid.DayGrid[2][4][c], 21 + c);
        EXPECT_EQ(Grid.DayGrid[2][5][c], 0);
        EXPECT_EQ(Grid.DayGrid[2][6][c], 0);
    }
}

TEST_F(YearGridTest, RebuildingLeavesNoDayOfTheEarlierYear)
{
    Build(2015);
    std::int32_t Fresh[13][7][8];
    std::copy(&Grid.DayGrid[0][0][0], &Grid.DayGrid[0][0][0] + 13 * 7 * 8, &Fresh[0][0][0]);

    // 2024 is a leap year with three months in row 6; 2015 has a 28-day February and a full-row February.
    Build(2024);
    Build(2015);
    EXPECT_TRUE(std::equal(&Grid.DayGrid[0][0][0], &Grid.DayGrid[0][0][0] + 13 * 7 * 8, &Fresh[0][0][0]));
    EXPECT_EQ(Grid.MonthDays[2], 28);
}

TEST_F(YearGridTest, Year0LeavesAnEmptyGrid)
{
    Build(2022);
    Build(0);
    for (int m = 1; m <= 12; ++m)
        for (int w = 1; w <= 6; ++w)
            for (int c = 1; c <= 7; ++c)
                ASSERT_EQ(Grid.DayGrid[m][w][c], 0) << m << "/" << w << "/" << c;
}

} // namespace
