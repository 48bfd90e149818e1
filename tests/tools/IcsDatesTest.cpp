#include "tools/holidays/IcsDates.h"

#include "tests/support/CalendarTest.h"
#include "tools/holidays/ToolErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;
using testing::StrEq;
using testing::ThrowsMessage;

// A calendar around Events, with CR LF line ends as exporters write them.
std::string Calendar(const std::string& Events)
{
    std::string Text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Calendar tests//EN\n" + Events + "END:VCALENDAR\n";
    std::string Crlf;
    for (const char C : Text)
        Crlf += C == '\n' ? std::string("\r\n") : std::string(1, C);
    return Crlf;
}

std::string Event(const std::string& Uid, const std::string& Summary, const std::string& Lines)
{
    return "BEGIN:VEVENT\nUID:" + Uid + "\nDTSTAMP:20250101T000000Z\nSUMMARY:" + Summary + "\n" + Lines +
           "END:VEVENT\n";
}

// The days as DD/MM, as a holiday file would hold them.
std::vector<std::string> Keys(const std::vector<TIcsDate>& Dates)
{
    std::vector<std::string> Result;
    for (const TIcsDate& Date : Dates) {
        char Key[6];
        std::snprintf(Key, sizeof Key, "%02d/%02d", Date.Day, Date.Month);
        Result.emplace_back(Key);
    }
    return Result;
}

// New Zealand time: UTC+13 in its summer (from the last Sunday of September to the first of April).
const std::string Auckland = "BEGIN:VTIMEZONE\nTZID:Pacific/Auckland\n"
                             "BEGIN:STANDARD\nDTSTART:19700405T030000\nTZOFFSETFROM:+1300\nTZOFFSETTO:+1200\n"
                             "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU\nEND:STANDARD\n"
                             "BEGIN:DAYLIGHT\nDTSTART:19700927T020000\nTZOFFSETFROM:+1200\nTZOFFSETTO:+1300\n"
                             "RRULE:FREQ=YEARLY;BYMONTH=9;BYDAY=-1SU\nEND:DAYLIGHT\nEND:VTIMEZONE\n";
// Pacific time: UTC-7 in its summer.
const std::string LosAngeles = "BEGIN:VTIMEZONE\nTZID:America/Los_Angeles\n"
                               "BEGIN:STANDARD\nDTSTART:19701101T020000\nTZOFFSETFROM:-0700\nTZOFFSETTO:-0800\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\nEND:STANDARD\n"
                               "BEGIN:DAYLIGHT\nDTSTART:19700308T020000\nTZOFFSETFROM:-0800\nTZOFFSETTO:-0700\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

struct TIcsCase
{
    const char* Name;
    std::string Events;
    int Year;
    std::vector<std::string> Expected;
};

const TIcsCase IcsCases[] = {
    {"YearlyRule",
     Event("new-year", "New Year's Day",
           "DTSTART;VALUE=DATE:20200101\nDTEND;VALUE=DATE:20200102\nRRULE:FREQ=YEARLY\n") +
         Event("unity", "Unity Day", "DTSTART;VALUE=DATE:19901003\nRRULE:FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=3\n"),
     2031,
     {"01/01", "03/10"}},
    // The first Monday of May and the last Monday of August, worked out by hand for 2026.
    {"YearlyRuleByWeekday",
     Event("may", "Early May", "DTSTART;VALUE=DATE:20200504\nRRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=1MO\n") +
         Event("august", "Late August", "DTSTART;VALUE=DATE:20200831\nRRULE:FREQ=YEARLY;BYMONTH=8;BYDAY=-1MO\n"),
     2026,
     {"04/05", "31/08"}},
    {"RuleWithExdate",
     Event("labour", "Labour Day", "DTSTART;VALUE=DATE:20200501\nRRULE:FREQ=YEARLY\nEXDATE;VALUE=DATE:20260501\n") +
         Event("boxing", "Boxing Day", "DTSTART;VALUE=DATE:20201226\nRRULE:FREQ=YEARLY\n"),
     2026,
     {"26/12"}},
    // Easter Monday moves: 6 April 2026, 29 March 2027, 17 April 2028.
    {"MovableDateByRdate",
     Event("easter", "Easter Monday",
           "DTSTART;VALUE=DATE:20250421\nRDATE;VALUE=DATE:20260406,20270329\nRDATE;VALUE=DATE:20280417\n"),
     2027,
     {"29/03"}},
    {"MultiDayAllDayEvent",
     Event("christmas", "Christmas", "DTSTART;VALUE=DATE:20261224\nDTEND;VALUE=DATE:20261227\n") +
         Event("carnival", "Carnival", "DTSTART;VALUE=DATE:20260216\nDURATION:P2D\n"),
     2026,
     {"16/02", "17/02", "24/12", "25/12", "26/12"}},
    {"AllDayEventAcrossTheNewYear",
     Event("turn", "Turn of the year", "DTSTART;VALUE=DATE:20261231\nDTEND;VALUE=DATE:20270103\nRRULE:FREQ=YEARLY\n"),
     2027,
     {"01/01", "02/01", "31/12"}},
    // 00:30 on 2 March in Auckland is 11:30 on 1 March in UTC; 23:30 on 3 July in Los Angeles is 06:30 on
    // 4 July in UTC; each counts on the day of its own zone, and a UTC time on its UTC day.
    {"TimedEventsNearMidnightInTheirOwnZones",
     Auckland + LosAngeles +
         Event("nz", "Early in Auckland",
               "DTSTART;TZID=Pacific/Auckland:20260302T003000\nDTEND;TZID=Pacific/Auckland:20260302T013000\n") +
         Event("la", "Late in Los Angeles",
               "DTSTART;TZID=America/Los_Angeles:20260703T233000\nDTEND;TZID=America/Los_Angeles:"
               "20260704T003000\n") +
         Event("utc", "Late in UTC", "DTSTART:20261130T233000Z\nDURATION:PT2H\n"),
     2026,
     {"02/03", "03/07", "30/11"}},
    {"TimedRuleWithExdateInAnotherZone",
     Auckland + Event("weekly", "Morning market",
                      "DTSTART;TZID=Pacific/Auckland:20260105T003000\nRRULE:FREQ=WEEKLY;COUNT=3\n"
                      "EXDATE:20260111T113000Z\n"),
     2026,
     {"05/01", "19/01"}},
    {"EventsOfOtherYearsAreLeftOut",
     Event("once", "Once", "DTSTART;VALUE=DATE:20250606\n") +
         Event("ended", "Ended", "DTSTART;VALUE=DATE:20200707\nRRULE:FREQ=YEARLY;UNTIL=20250707\n") +
         Event("count", "Counted", "DTSTART;VALUE=DATE:20200808\nRRULE:FREQ=YEARLY;COUNT=3\n") +
         Event("this", "This year", "DTSTART;VALUE=DATE:20260909\n"),
     2026,
     {"09/09"}},
    {"MovedInstanceAndCancelledEvent",
     Event("fair", "Fair", "DTSTART;VALUE=DATE:20200610\nRRULE:FREQ=YEARLY\n") +
         Event("fair", "Fair", "RECURRENCE-ID;VALUE=DATE:20260610\nDTSTART;VALUE=DATE:20260612\n") +
         Event("off", "Called off", "DTSTART;VALUE=DATE:20260315\nSTATUS:CANCELLED\n"),
     2026,
     {"12/06"}},
    {"MovedTimedInstanceInItsZone",
     Auckland +
         Event("market", "Market", "DTSTART;TZID=Pacific/Auckland:20260105T003000\nRRULE:FREQ=WEEKLY;COUNT=3\n") +
         Event("market", "Market",
               "RECURRENCE-ID;TZID=Pacific/Auckland:20260112T003000\nDTSTART;TZID=Pacific/Auckland:20260114T003000\n"),
     2026,
     {"05/01", "14/01", "19/01"}},
    {"EachDayOnceInDateOrder",
     Event("b", "Second", "DTSTART;VALUE=DATE:20261225\n") + Event("a", "First", "DTSTART;VALUE=DATE:20260101\n") +
         Event("c", "Again", "DTSTART;VALUE=DATE:20261225\n"),
     2026,
     {"01/01", "25/12"}},
    {"NoEventsInTheYear", Event("once", "Once", "DTSTART;VALUE=DATE:20250606\n"), 2026, {}},
};

void PrintTo(const TIcsCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class IcsDates : public TCalendarTest, public testing::WithParamInterface<TIcsCase>
{
};

TEST_P(IcsDates, GiveTheDaysOfTheYear)
{
    const TIcsCase& Case = GetParam();
    EXPECT_THAT(Keys(IcsDatesInYear(Calendar(Case.Events), "test.ics", Case.Year)), ElementsAreArray(Case.Expected));
}

INSTANTIATE_TEST_SUITE_P(Calendars, IcsDates, testing::ValuesIn(IcsCases),
                         [](const testing::TestParamInfo<TIcsCase>& Info) { return std::string(Info.param.Name); });

class IcsDatesSummaries : public TCalendarTest
{
};

TEST_F(IcsDatesSummaries, EventsOnOneDayShareIt)
{
    const std::vector<TIcsDate> Dates =
        IcsDatesInYear(Calendar(Event("a", "Christmas Day", "DTSTART;VALUE=DATE:20261225\n") +
                                Event("b", "Bank holiday", "DTSTART;VALUE=DATE:20261225\n") +
                                Event("c", "", "DTSTART;VALUE=DATE:20261226\n") +
                                Event("d", "Two\\nlines", "DTSTART;VALUE=DATE:20261231\n")),
                       "test.ics", 2026);
    ASSERT_EQ(Dates.size(), 3u);
    EXPECT_EQ(Dates[0].Summary, "Christmas Day / Bank holiday");
    EXPECT_EQ(Dates[1].Summary, "(no summary)");
    // A summary's line break would break the listing of one date a line.
    EXPECT_EQ(Dates[2].Summary, "Two lines");
}

class IcsDatesErrors : public TCalendarTest
{
};

TEST_F(IcsDatesErrors, TextThatIsNoCalendarIsRefused)
{
    for (const std::string& Text : {std::string(""), std::string("hello\n"), std::string("01/01\r\n25/12\r\n"),
                                    std::string("BEGIN:VEVENT\r\nDTSTART:20260101\r\nEND:VEVENT\r\n")}) {
        SCOPED_TRACE(Text);
        EXPECT_THAT([&] { IcsDatesInYear(Text, "holidays.ics", 2026); },
                    ThrowsMessage<THolidayToolError>(
                        StrEq("holidays.ics is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)")));
    }
}

TEST_F(IcsDatesErrors, ARuleThatRepeatsBeyondTheLimitIsRefused)
{
    const std::string Text = Calendar(Event("often", "Every day", "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=DAILY\n"));
    EXPECT_THAT([&] { IcsDatesInYear(Text, "x.ics", 2026, 300); },
                ThrowsMessage<THolidayToolError>(
                    StrEq("the event \"Every day\" repeats more than 300 times up to the end of 2026")));
    // Instances before the year are not walked through when the rule has no count.
    EXPECT_THAT(Keys(IcsDatesInYear(Calendar(Event("daily", "Daily",
                                                   "DTSTART;VALUE=DATE:19000101\nRRULE:FREQ=DAILY;"
                                                   "BYMONTH=1;BYMONTHDAY=1\n")),
                                    "x.ics", 2026, 1000)),
                ElementsAreArray<std::string>({"01/01"}));
}

// A rule that matches nothing, hourly or more often, would keep libical searching second by second.
TEST_F(IcsDatesErrors, RulesMoreOftenThanDailyAreNotFollowed)
{
    const std::string Text =
        Calendar(Event("never", "Never",
                       "DTSTART:20260105T000000\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\n"
                       "RDATE:20260303T120000\n") +
                 Event("hourly", "Hourly", "DTSTART:20260701T000000\nRRULE:FREQ=HOURLY;COUNT=30\n"));
    std::vector<std::string> Unfollowed;
    EXPECT_THAT(Keys(IcsDatesInYear(Text, "x.ics", 2026, DefaultRepeatLimit, &Unfollowed)),
                ElementsAreArray<std::string>({"05/01", "03/03", "01/07"}));
    EXPECT_THAT(Unfollowed, ElementsAreArray<std::string>({"Never", "Hourly"}));
}

} // namespace
