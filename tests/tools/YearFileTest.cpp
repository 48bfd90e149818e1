#include "tools/holidays/YearFile.h"

#include "tests/support/CalendarTest.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Key(int Day, int Month)
{
    return (Day < 10 ? "0" : "") + std::to_string(Day) + "/" + (Month < 10 ? "0" : "") + std::to_string(Month);
}

class YearFile : public TCalendarTest
{
protected:
    TTempDir Dir;
    std::ostringstream Out;
    std::ostringstream Err;
};

// The 1st and the 15th of each month are of the second group, 10 to 14 December of the first: of the 29
// dates the five of the first group are written, and the first 15 of the second by date (1 January to
// 1 August), the file in date order.
TEST_F(YearFile, OfMoreThanTwentyDatesTheFirstGroupIsKeptFirst)
{
    std::vector<THolidayDate> Dates;
    std::string Kept;
    std::string Left;
    for (int Month = 1; Month <= 12; ++Month)
        for (const int Day : {1, 15}) {
            Dates.push_back({Month, Day, "Other " + Key(Day, Month), 1});
            const bool Written = Month < 8 || (Month == 8 && Day == 1);
            (Written ? Kept : Left) += Key(Day, Month) + (Written ? "\r\n" : "  Other " + Key(Day, Month) + "\n");
        }
    for (int Day = 10; Day <= 14; ++Day) {
        Dates.insert(Dates.end() - 1, {12, Day, "Off " + Key(Day, 12), 0});
        Kept += Key(Day, 12) + "\r\n";
    }
    TYearFileRequest Request;
    Request.Folder = Dir.Path().string();
    Request.Groups = {{"days off work"}, {"other days"}};
    ASSERT_EQ(WriteYearFiles(
                  {2026}, Request, [&](int) { return Dates; }, Out, Err),
              0)
        << Err.str();

    std::ifstream File(Dir.File("hols2026.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(File), {}), Kept);
    EXPECT_THAT(Out.str(), testing::StartsWith("wrote " + Dir.File("hols2026.txt") + " with 20 dates:\n01/01  Other"));
    EXPECT_EQ(Err.str(),
              "yearcalendar-holidays: 29 dates fall in 2026, but the calendar reads only the first 20 lines, "
              "one date a line; written are all 5 days off work and 15 of the 24 other days (the days off "
              "work first, then the other days; of the other days, the earliest); 9 dates left out:\n" +
                  Left);
}

// Dates of the first group alone are cut by date, and told as dates.
TEST_F(YearFile, OfOneGroupTheFirstTwentyByDateAreKept)
{
    std::vector<THolidayDate> Dates;
    for (int Day = 1; Day <= 21; ++Day)
        Dates.push_back({3, Day, "Day", 0});
    TYearFileRequest Request;
    Request.Folder = Dir.Path().string();
    Request.Groups = {{"days off work"}, {"other days"}};
    ASSERT_EQ(WriteYearFiles(
                  {2026}, Request, [&](int) { return Dates; }, Out, Err),
              0);
    EXPECT_EQ(Err.str(),
              "yearcalendar-holidays: 21 dates fall in 2026, but the calendar reads only the first 20 lines, "
              "one date a line; 1 date left out:\n21/03  Day\n");
    EXPECT_THAT(Out.str(), testing::HasSubstr("\n20/03  Day\n"));
}

// Within a group the lower rank is kept first: of 22 days off in March, ranked from the last day back,
// the 20 of the latest dates are written, in date order, and the message says how they were chosen.
TEST_F(YearFile, WithinAGroupTheLowerRankIsKeptFirst)
{
    std::vector<THolidayDate> Dates;
    std::string Kept;
    for (int Day = 1; Day <= 22; ++Day) {
        Dates.push_back({3, Day, "Day", 0, 22 - Day});
        if (Day > 2)
            Kept += Key(Day, 3) + "\r\n";
    }
    TYearFileRequest Request;
    Request.Folder = Dir.Path().string();
    Request.Groups = {{"days off work", "those listed first"}, {"other days"}};
    ASSERT_EQ(WriteYearFiles(
                  {2026}, Request, [&](int) { return Dates; }, Out, Err),
              0);
    std::ifstream File(Dir.File("hols2026.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(File), {}), Kept);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: 22 dates fall in 2026, but the calendar reads only the first 20 "
                         "lines, one date a line; written are 20 of the 22 days off work (those listed first); 2 "
                         "dates left out:\n01/03  Day\n02/03  Day\n");
}

} // namespace
