/*
 * Checks the text a calendar is made of: month titles, weekday header, day numbers, week rows
 * split around holidays, and the description in words. The fixture holds one Calendar that the
 * tests fill in two independent steps, the grid for a year and the list of holiday keys, before
 * they ask for a row or a description. Rows come back through a callback as separate runs, which
 * are collected so that a test can look at their lengths, at the marked days, or at the joined
 * text. Expected values are hand-counted widths, snprintf output or std::chrono dates.
 */
#include "drawing/CalendarText.h"
#include "tests/support/CalendarTest.h"

#include "calendar/Calendar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string Spaces(std::size_t Count)
{
    return std::string(Count, ' ');
}

// The runs of one week row as the composition hands them over: plain run, holiday cell, ..., plain run.
struct TComposedRow
{
    // Plain runs sit at even indexes and holiday cells at odd ones, so n holidays give 2n + 1
    // runs; a plain run may be empty.
    std::vector<std::string> Runs;
    std::vector<int> HolidayDays;

    std::vector<std::size_t> Lengths() const
    {
        std::vector<std::size_t> Result;
        for (const auto& Run : Runs)
            Result.push_back(Run.size());
        return Result;
    }

    std::string Joined() const
    {
        std::string Text;
        for (const auto& Run : Runs)
            Text += Run;
        return Text;
    }
};

TComposedRow Compose(const TCalendar& Calendar, int Quarter, int WeekRow)
{
    TComposedRow Row;
    // The return value is the run after the last holiday. In a row without holidays the callback
    // adds nothing, and this is the whole row of 87 characters.
    const std::string Last =
        ComposeWeekRow(Calendar, Quarter, WeekRow, [&Row](const std::string& PlainRun, std::uint8_t Day) {
            Row.Runs.push_back(PlainRun);
            // The callback gets only the day number, so the cell is rebuilt here: three characters
            // from DayText and a space make the four characters of a cell.
            Row.Runs.push_back(DayText(Day) + " ");
            Row.HolidayDays.push_back(Day);
        });
    Row.Runs.push_back(Last);
    return Row;
}

class CalendarTextTest : public TCalendarTest
{
protected:
    // Replaces the grid only, so holidays set earlier stay in force for the next year built. The
    // cast keeps years up to 65535 unchanged.
    void Build(int Year) { Calendar.Grid = BuildCalendar(static_cast<std::uint16_t>(Year)); }

    template <class TKeys> void SetHolidays(const TKeys& Keys)
    {
        Calendar.Holidays.Count = 0;
        // Entries are filled from index 1, so Count is both the number of keys and the index of
        // the last one.
        for (const char* Key : Keys)
            Calendar.Holidays.Entries[++Calendar.Holidays.Count] = Key;
    }
    // A braced list cannot be deduced as TKeys, hence this overload. The explicit template
    // argument selects the template above; without it the call would come back here and recurse
    // without end.
    void SetHolidays(std::initializer_list<const char*> Keys) { SetHolidays<std::initializer_list<const char*>>(Keys); }

    // The :: is needed because this member hides the free function of the same name.
    TComposedRow Compose(int Quarter, int WeekRow) const { return ::Compose(Calendar, Quarter, WeekRow); }

    TCalendar Calendar;
};

TEST_F(CalendarTextTest, MonthTitlesAreTheNamesCentredInTheirRuns)
{
    const struct
    {
        // Gaps and names add up to 84 characters in each quarter; for the first, 10 + 21 + 21 + 12
        // spaces and 7 + 8 + 5 letters.
        std::vector<std::size_t> Gaps; // before the first name, between the names, after the last
        std::vector<const char*> Names;
    } Quarters[4] = {
        {{10, 21, 21, 12}, {"January", "February", "March"}},
        {{11, 24, 24, 13}, {"April", "May", "June"}},
        {{11, 23, 21, 10}, {"July", "August", "September"}},
        {{10, 21, 20, 10}, {"October", "November", "December"}},
    };
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        const auto& Quarter = Quarters[q];
        std::string Expected = Spaces(Quarter.Gaps[0]);
        for (std::size_t Name = 0; Name < 3; ++Name)
            Expected += Quarter.Names[Name] + Spaces(Quarter.Gaps[Name + 1]);
        EXPECT_EQ(MonthTitles[q], Expected);
        EXPECT_EQ(std::string(MonthTitles[q]).size(), 84u);
    }
}

TEST_F(CalendarTextTest, WeekdayHeaderPutsEachCopyOverItsMonthBlock)
{
    EXPECT_STREQ(DayNames, "Sun Mon Tue Wed Thu Fri Sat");
    const std::string Line = WeekdayHeaderLine();
    // Three copies of 27 characters and two gaps of 2 make 85. The test stops here on another
    // length, as substr throws when its start lies past the end.
    ASSERT_EQ(Line.size(), 85u);
    EXPECT_EQ(Line.substr(0, 27), DayNames);
    EXPECT_EQ(Line.substr(27, 2), "  ");
    EXPECT_EQ(Line.substr(29, 27), DayNames);
    EXPECT_EQ(Line.substr(56, 2), "  ");
    EXPECT_EQ(Line.substr(58, 27), DayNames);
}

TEST_F(CalendarTextTest, DayTextEndsTheNumberInTheThirdCharacter)
{
    const struct
    {
        std::int32_t N;
        // A three-digit number still gets its leading space and so takes four characters, while
        // numbers up to 99 take three.
        const char* Text;
    } Cases[] = {{0, "  0"}, {1, "  1"}, {9, "  9"}, {10, " 10"}, {31, " 31"}, {123, " 123"}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.N);
        EXPECT_EQ(DayText(Case.N), Case.Text);
    }
}

TEST_F(CalendarTextTest, DayCellIsTheNumberRightAlignedInThreeThenASpace)
{
    for (int Day = 1; Day <= 31; ++Day) {
        char Expected[8];
        std::snprintf(Expected, sizeof Expected, "%3d ", Day);
        EXPECT_EQ(DayCellText(Day), Expected);
    }
}

TEST_F(CalendarTextTest, PadNumberFillsToTheWidthButNeverCuts)
{
    const struct
    {
        std::int32_t N;
        std::uint8_t Width;
        char Fill;
        // The fill goes in front of the whole number, sign included: -5 in width 3 gives "0-5". In
        // width 2 it already fills the field and stays as it is.
        const char* Text;
    } Cases[] = {{7, 2, '0', "07"},    {0, 2, '0', "00"},   {12, 2, '0', "12"},
                 {123, 2, '0', "123"}, {5, 0, '0', "5"},    {5, 4, '*', "***5"},
                 {-5, 2, '0', "-5"},   {-5, 3, '0', "0-5"}, {2147483647, 2, '0', "2147483647"}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        EXPECT_EQ(PadNumber(Case.N, Case.Width, Case.Fill), Case.Text);
    }
}

struct THolidayRowCase
{
    const char* Name;
    int Year;
    std::vector<const char*> Keys;
    int Quarter;
    int WeekRow;
    // Lengths of plain runs and holiday cells in turn, adding up to 87. For 1 January 2022, a
    // Saturday, six cells of 4 come first, then the holiday cell, then the rest: 24 + 4 + 59.
    std::vector<std::size_t> Lengths;
    // The days in the order they stand in the row, left to right, whatever the order of Keys:
    // 31/01, 30/01 and 01/01 give 30, 31, 1.
    std::vector<int> HolidayDays;
    // The runs' exact texts, where a row spells them out.
    std::vector<std::string> Runs = {};
};

const std::vector<const char*> BuiltInKeys = {"01/01", "01/05", "09/08", "25/12"};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside
// THolidayRowCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const THolidayRowCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class CalendarTextHolidayRowTest : public CalendarTextTest, public ::testing::WithParamInterface<THolidayRowCase>
{
};

TEST_P(CalendarTextHolidayRowTest, RunsSplitAroundTheHolidayCells)
{
    const THolidayRowCase& Case = GetParam();
    Build(Case.Year);
    // Taken before the case's keys are set, so that the comparisons below can show that the keys
    // leave the text alone.
    const std::string Plain = WeekRowText(Calendar, Case.Quarter, Case.WeekRow);
    SetHolidays(Case.Keys);

    const TComposedRow Row = Compose(Case.Quarter, Case.WeekRow);
    EXPECT_THAT(Row.Lengths(), ElementsAreArray(Case.Lengths));
    EXPECT_THAT(Row.HolidayDays, ElementsAreArray(Case.HolidayDays));
    if (!Case.Runs.empty()) {
        EXPECT_THAT(Row.Runs, ElementsAreArray(Case.Runs));
    }
    // Marking holidays moves no character: the runs still join to the row's plain text.
    EXPECT_EQ(Row.Joined(), Plain);
    EXPECT_EQ(WeekRowText(Calendar, Case.Quarter, Case.WeekRow), Plain);
}

// January and October 2022 start on Saturday (30 and 31 in row 6), July 2022 and December 2023 on Friday (31 in
// row 6), May 2021 on Saturday.
INSTANTIATE_TEST_SUITE_P(
    WeekRows, CalendarTextHolidayRowTest,
    ::testing::Values(
        THolidayRowCase{"Year2022FirstQuarterRow1FoldsJanuary30And31BesideTheHoliday",
                        2022,
                        BuiltInKeys,
                        0,
                        1,
                        {24, 4, 59},
                        {1},
                        {" 30  31" + Spaces(17), "  1 ",
                         Spaces(11) + "1   2   3   4   5" + Spaces(12) + "1   2   3   4   5" + Spaces(2)}},
        THolidayRowCase{"Year2022FirstQuarterRow5IsOnePlainRun",
                        2022,
                        BuiltInKeys,
                        0,
                        5,
                        {87},
                        {},
                        {" 23  24  25  26  27  28  29   27  28" + Spaces(23) + "27  28  29  30  31" + Spaces(10)}},
        THolidayRowCase{
            "Year2022LastQuarterRow5HasChristmasInDecembersFirstCell",
            2022,
            BuiltInKeys,
            3,
            5,
            {58, 4, 25},
            {25},
            {" 23  24  25  26  27  28  29   27  28  29  30" + Spaces(14), " 25 ", " 26  27  28  29  30  31  "}},
        THolidayRowCase{"HolidayInFirstCellLeavesFirstRunEmpty", 2022, {"02/01"}, 0, 2, {0, 4, 83}, {2}},
        THolidayRowCase{
            "AdjacentHolidaysHaveAnEmptyRunBetween", 2022, {"03/01", "04/01"}, 0, 2, {4, 4, 0, 4, 75}, {3, 4}},
        THolidayRowCase{"HolidayInLastCellIsFollowedByOneSpace", 2022, {"12/03"}, 0, 2, {82, 4, 1}, {12}},
        THolidayRowCase{"FoldedHolidayIsLookedUpWithItsOwnDate", 2022, {"31/01"}, 0, 1, {4, 4, 79}, {31}},
        THolidayRowCase{
            "BothFoldedDaysAreHolidays", 2022, {"31/01", "30/01", "01/01"}, 0, 1, {0, 4, 0, 4, 16, 4, 59}, {30, 31, 1}},
        THolidayRowCase{"FoldedDayInTheFirstCell", 2022, {"31/07"}, 2, 1, {0, 4, 83}, {31}},
        THolidayRowCase{"BothFoldedDaysOfOctober", 2022, {"30/10", "31/10"}, 3, 1, {0, 4, 0, 4, 79}, {30, 31}},
        THolidayRowCase{"FoldedDayOfTheMiddleBlock", 2021, {"31/05"}, 1, 1, {33, 4, 50}, {31}},
        THolidayRowCase{"FoldedDayOfTheLastBlock", 2023, {"31/12"}, 3, 1, {58, 4, 25}, {31}},
        THolidayRowCase{"FoldedDayIsNotComposedAgain", 2022, {"30/01", "31/01"}, 0, 5, {87}, {}},
        THolidayRowCase{"KeyOfAnotherMonthMarksNothing", 2022, {"01/04", "1/1", "01/1"}, 0, 1, {87}, {}}),
    [](const ::testing::TestParamInfo<THolidayRowCase>& Info) { return std::string(Info.param.Name); });

// Reads the day shown in each four-character cell of a row's text; 0 for an empty cell.
std::vector<int> CellDays(const std::string& Row, int Block)
{
    std::vector<int> Days;
    for (std::size_t c = 0; c < 7; ++c) {
        // Blocks start 29 characters apart, seven cells of 4 and one space, so block 2 starts at
        // 58. std::stoi skips the leading spaces and stops at the trailing one.
        const std::string Cell = Row.substr(static_cast<std::size_t>(Block) * 29 + 4 * c, 4);
        Days.push_back(Cell == "    " ? 0 : std::stoi(Cell));
    }
    return Days;
}

TEST_F(CalendarTextTest, EveryRowOfManyYearsIs87CharactersAndShowsEachDayOnce)
{
    std::vector<int> Years;
    for (int Year = 1895; Year <= 2105; ++Year)
        Years.push_back(Year);
    // 65535 is the largest year that std::uint16_t holds, so a larger one would wrap around in
    // Build.
    for (int Year : {1, 2, 3, 4, 100, 400, 1582, 9999, 32767, 65532, 65535})
        Years.push_back(Year);

    Calendar.Holidays = DefaultHolidays();
    for (int Year : Years) {
        SCOPED_TRACE(Year);
        Build(Year);
        std::vector<int> HolidayDays;
        for (int q = 0; q < 4; ++q) {
            std::vector<int> Seen[3];
            for (int w = 1; w <= 5; ++w) {
                const TComposedRow Row = Compose(q, w);
                const std::string Text = Row.Joined();
                // This must hold before the fixed offsets below are used, the highest being 2 * 29
                // + 28 = 86.
                ASSERT_EQ(Text.size(), 87u) << "quarter " << q << " row " << w;
                // Even a holiday in the last cell leaves the row's closing space as a final run.
                ASSERT_FALSE(Row.Runs.back().empty());
                HolidayDays.insert(HolidayDays.end(), Row.HolidayDays.begin(), Row.HolidayDays.end());
                for (int Block = 0; Block < 3; ++Block) {
                    ASSERT_EQ(Text[static_cast<std::size_t>(Block) * 29 + 28], ' ');
                    for (int Day : CellDays(Text, Block))
                        if (Day != 0)
                            Seen[Block].push_back(Day);
                }
            }
            for (int Block = 0; Block < 3; ++Block) {
                // Months count from 1, as MonthDays is indexed here: quarter 3, block 2 gives 3 *
                // 3 + 2 + 1 = 12.
                const int m = 3 * q + Block + 1;
                // Days folded from the sixth row are read in row 1, ahead of the 1st, so the list
                // needs sorting. Duplicates survive the sort, and a day shown twice fails the
                // comparison just as a missing one does.
                std::sort(Seen[Block].begin(), Seen[Block].end());
                std::vector<int> All;
                for (int Day = 1; Day <= Calendar.Grid.MonthDays[m]; ++Day)
                    All.push_back(Day);
                ASSERT_EQ(Seen[Block], All) << "month " << m;
            }
        }
        // Each built-in date shows exactly once a year, wherever it falls.
        EXPECT_THAT(HolidayDays, ElementsAre(1, 1, 9, 25));
    }
}

// The calendar read aloud, against std::chrono's weekdays and month lengths for a leap year and two
// common years (their months reaching into the sixth row read in their places).
TEST_F(CalendarTextTest, DescriptionNamesEveryDayWithItsWeekdayAndTheHolidays)
{
    const char* const Months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    // Sunday comes first because c_encoding counts it as 0.
    const char* const Weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // 29/02 stays in the list for the common years too, where it must mark nothing. The condition
    // in the loop below repeats these four dates by hand, so both have to change together.
    SetHolidays({"01/01", "29/02", "31/10", "25/12"});
    for (const int Year : {2024, 2027, 2033}) {
        SCOPED_TRACE(Year);
        Build(Year);
        std::string Expected;
        for (unsigned Month = 1; Month <= 12; ++Month) {
            // The line break stands between months only, so the text ends with the full stop of
            // December.
            if (Month > 1)
                Expected += "\n";
            Expected += Months[Month - 1];
            Expected += ":";
            const std::chrono::year_month_day_last Last{std::chrono::year{Year} / std::chrono::month{Month} /
                                                        std::chrono::last};
            for (unsigned Day = 1; Day <= static_cast<unsigned>(Last.day()); ++Day) {
                const std::chrono::year_month_day Date{std::chrono::year{Year}, std::chrono::month{Month},
                                                       std::chrono::day{Day}};
                Expected += Day == 1 ? " " : ", ";
                Expected += Weekdays[std::chrono::weekday{std::chrono::sys_days{Date}}.c_encoding()];
                Expected += " " + std::to_string(Day);
                if ((Month == 1 && Day == 1) || (Month == 2 && Day == 29) || (Month == 10 && Day == 31) ||
                    (Month == 12 && Day == 25))
                    Expected += " (holiday)";
            }
            Expected += ".";
        }
        EXPECT_EQ(CalendarDescription(Calendar), Expected);
    }

    // The worked example: 2027 begins on a Friday, and 25 December 2027 is a Saturday.
    Build(2027);
    // The holidays set at the start still apply, since Build changed only the grid.
    const std::string Text = CalendarDescription(Calendar);
    EXPECT_EQ(Text.substr(0, 58), "January: Friday 1 (holiday), Saturday 2, Sunday 3, Monday ");
    EXPECT_NE(Text.find("\nFebruary: Monday 1, "), std::string::npos);
    EXPECT_NE(Text.find(", Friday 24, Saturday 25 (holiday), Sunday 26, "), std::string::npos);
    EXPECT_EQ(Text.substr(Text.size() - 25), ", Thursday 30, Friday 31.");
    EXPECT_EQ(CalendarTitle(Calendar), "Calendar for 2027");
}

} // namespace
