#include "tools/holidays/IcsDates.h"

#include "tests/support/CalendarTest.h"
#include "tools/holidays/ToolErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

// A calendar around Events, with CR LF line ends as exporters write them.
std::string Calendar(const std::string& Events)
{
    // Events is put in as it stands, so it may hold time zones as well as events, and has to end
    // with a line feed to keep END:VCALENDAR on a line of its own.
    std::string Text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Calendar tests//EN\n" + Events + "END:VCALENDAR\n";
    std::string Crlf;
    // Callers write a plain \n and get CR LF here. Text that already holds CR LF must not pass
    // through, as its line ends would become CR CR LF. The two strings are built so that both
    // branches have one type.
    for (const char C : Text)
        Crlf += C == '\n' ? std::string("\r\n") : std::string(1, C);
    return Crlf;
}

// Lines holds the properties that differ between cases, each with its own line feed, because
// END:VEVENT follows directly. Two events with the same Uid belong together: the one with a
// RECURRENCE-ID replaces an instance of the other.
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
        // Five characters and the closing NUL, as in "01/05".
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

// Central European time as an Outlook export names it, from 1601 on.
const std::string Berlin = "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\n"
                           "BEGIN:STANDARD\nDTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                           "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
                           "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
                           "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

// A calendar's content and the days it must give for one year. The year matters as much as the
// events, since most rules in the table reach beyond it.
struct TIcsCase
{
    const char* Name;
    // What goes between the calendar's first and last lines: events, preceded by the time zones
    // they refer to.
    std::string Events;
    int Year;
    // In date order and without repeats; empty when the year has no event.
    std::vector<std::string> Expected;
};

// DTEND is the first day after the event: 24 to 27 December gives 24, 25 and 26. The event from 31
// December to 3 January repeats yearly, so 2027 gets 1 and 2 January from the instance begun in
// 2026 and 31 December from its own. The EXDATE at 11:30 UTC on 11 January is 00:30 on 12 January
// in Auckland, 13 hours ahead, and so removes the second of three weekly instances. COUNT=3 from
// 2020 ends in 2022, whereas COUNT=400 from 1754 runs to 2153.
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
    // An export that moves an all-day instance by a time at midnight of its zone, and takes one out so.
    {"MovedAndExcludedAllDayInstancesByTime",
     Berlin + Event("good-friday", "Good Friday", "DTSTART;VALUE=DATE:20200410\nRRULE:FREQ=YEARLY\n") +
         Event("good-friday", "Good Friday",
               "RECURRENCE-ID;TZID=W. Europe Standard Time:20270410T000000\nDTSTART;VALUE=DATE:20270326\n") +
         Event("labour", "Labour Day",
               "DTSTART;VALUE=DATE:20200501\nRRULE:FREQ=YEARLY\n"
               "EXDATE;TZID=W. Europe Standard Time:20270501T000000\n"),
     2027,
     {"26/03"}},
    // The third instance moves by five days, and the fourth with it; a cancelled copy takes the fifth out.
    {"MovedThisAndFuture",
     Event("club", "Club day", "DTSTART;VALUE=DATE:20270110\nRRULE:FREQ=MONTHLY;COUNT=6\n") +
         Event("club", "Club day",
               "RECURRENCE-ID;RANGE=THISANDFUTURE;VALUE=DATE:20270310\nDTSTART;VALUE=DATE:20270315\n") +
         Event("club", "Club day",
               "RECURRENCE-ID;VALUE=DATE:20270510\nDTSTART;VALUE=DATE:20270510\nSTATUS:CANCELLED\n"),
     2027,
     {"10/01", "10/02", "15/03", "15/04", "15/06"}},
    // A rule with a count that starts long ago is walked through to the year.
    {"CountedRuleFromLongAgo",
     Event("old", "Old fair", "DTSTART;VALUE=DATE:17540704\nRRULE:FREQ=YEARLY;COUNT=400\n"),
     2027,
     {"04/07"}},
    {"EachDayOnceInDateOrder",
     Event("b", "Second", "DTSTART;VALUE=DATE:20261225\n") + Event("a", "First", "DTSTART;VALUE=DATE:20260101\n") +
         Event("c", "Again", "DTSTART;VALUE=DATE:20261225\n"),
     2026,
     {"01/01", "25/12"}},
    {"NoEventsInTheYear", Event("once", "Once", "DTSTART;VALUE=DATE:20250606\n"), 2026, {}},
};

// Lets googletest show a failing case by its name instead of the object's bytes.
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
    // ElementsAreArray compares the order too, so the dates must come sorted and without repeats.
    EXPECT_THAT(Keys(IcsDatesInYear(Calendar(Case.Events), "test.ics", Case.Year)), ElementsAreArray(Case.Expected));
}

// Name ends up in the test's name and must therefore be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Calendars, IcsDates, testing::ValuesIn(IcsCases),
                         [](const testing::TestParamInfo<TIcsCase>& Info) { return std::string(Info.param.Name); });

class IcsDatesSummaries : public TCalendarTest
{
};

TEST_F(IcsDatesSummaries, EventsOnOneDayShareIt)
{
    // In the source of the last event the backslash is doubled, so the calendar text holds a
    // backslash and an n, which is iCalendar's way to write a line break within a value. Calendar
    // leaves it alone, as it is no line feed.
    const std::vector<TIcsDate> Dates =
        IcsDatesInYear(Calendar(Event("a", "Christmas Day", "DTSTART;VALUE=DATE:20261225\n") +
                                Event("b", "Bank holiday", "DTSTART;VALUE=DATE:20261225\n") +
                                Event("c", "", "DTSTART;VALUE=DATE:20261226\n") +
                                Event("d", "Two\\nlines", "DTSTART;VALUE=DATE:20261231\n")),
                       "test.ics", 2026);
    // An ASSERT, because the lines below index the vector and must not run with fewer than three
    // elements. Four events give three dates, as two of them fall on 25 December.
    ASSERT_EQ(Dates.size(), 3u);
    // The summaries are joined in the order of the events in the calendar.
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
    // An empty text, plain words, a holiday file, and an event without the calendar around it. The
    // last one shows that valid parts are not enough.
    for (const std::string& Text : {std::string(""), std::string("hello\n"), std::string("01/01\r\n25/12\r\n"),
                                    std::string("BEGIN:VEVENT\r\nDTSTART:20260101\r\nEND:VEVENT\r\n")}) {
        SCOPED_TRACE(Text);
        // The call is wrapped in a lambda because ThrowsMessage has to run it itself to catch the
        // exception. StrEq compares the whole message, including the file name passed in.
        EXPECT_THAT([&] { IcsDatesInYear(Text, "holidays.ics", 2026); },
                    ThrowsMessage<THolidayToolError>(
                        StrEq("holidays.ics is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)")));
    }
}

TEST_F(IcsDatesErrors, ARuleThatRepeatsBeyondTheLimitIsRefused)
{
    const std::string Text = Calendar(Event("often", "Every day", "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=DAILY\n"));
    // The fourth argument replaces the default limit. The year 2026 alone has 365 instances of
    // this daily rule, more than the 300 allowed.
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
    // The first rule asks for 30 February, which does not exist. The second would run for 30 hours
    // from midnight on 1 July, up to 05:00 on 2 July.
    const std::string Text =
        Calendar(Event("never", "Never",
                       "DTSTART:20260105T000000\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\n"
                       "RDATE:20260303T120000\n") +
                 Event("hourly", "Hourly", "DTSTART:20260701T000000\nRRULE:FREQ=HOURLY;COUNT=30\n"));
    std::vector<std::string> Unfollowed;
    // What remains is the start of both events and the RDATE. That 02/07 is missing shows that the
    // hourly rule was not expanded.
    EXPECT_THAT(Keys(IcsDatesInYear(Text, "x.ics", 2026, DefaultRepeatLimit, &Unfollowed)),
                ElementsAreArray<std::string>({"05/01", "03/03", "01/07"}));
    // The events whose rules were skipped are given by summary, in calendar order, so that a
    // caller can name them.
    EXPECT_THAT(Unfollowed, ElementsAreArray<std::string>({"Never", "Hourly"}));
}

// Every day of a year, from std::chrono.
std::vector<std::string> EveryDayOf(int Year)
{
    using namespace std::chrono;
    std::vector<std::string> Days;
    // Counts in days since the epoch and turns each back into a date, which leaves month lengths
    // and leap years to the library. The loop ends when the date enters the next year.
    for (sys_days Day = year_month_day{year{Year} / January / 1}; year_month_day{Day}.year() == year{Year};
         Day += days{1}) {
        const year_month_day Date{Day};
        // to_string does not pad, and a holiday file's form takes two digits: 5 becomes 05. The
        // casts below are needed because day and month convert to a number explicitly.
        const auto TwoDigits = [](unsigned Number) {
            return std::string(Number < 10 ? "0" : "") + std::to_string(Number);
        };
        Days.push_back(TwoDigits(static_cast<unsigned>(Date.day())) + "/" +
                       TwoDigits(static_cast<unsigned>(Date.month())));
    }
    return Days;
}

TEST_F(IcsDatesSummaries, AnAllDayEventLongerThanAYearGivesEachOfItsDays)
{
    // The end date is exclusive, so the event runs from 1 June 2026 to 31 December 2027 and covers
    // the whole of 2027.
    const std::string Text =
        Calendar(Event("long", "Long", "DTSTART;VALUE=DATE:20260601\nDTEND;VALUE=DATE:20280101\n"));
    EXPECT_THAT(Keys(IcsDatesInYear(Text, "x.ics", 2027)), ElementsAreArray(EveryDayOf(2027)));
    // Asked for the year in which the event starts, the list begins with its first day and not
    // with 1 January.
    EXPECT_THAT(Keys(IcsDatesInYear(Text, "x.ics", 2026)).front(), StrEq("01/06"));
}

// The first Monday of June, by std::chrono, for the years at the edges of the importer's reach.
TEST_F(IcsDatesSummaries, TheYearsAtTheEdgesOfTheReachAreRight)
{
    using namespace std::chrono;
    // The series starts in 1500, before the first year tested, so that it has an instance in each
    // of the three years.
    const std::string Text =
        Calendar(Event("june", "First Monday", "DTSTART;VALUE=DATE:15000607\nRRULE:FREQ=YEARLY;BYMONTH=6;BYDAY=1MO\n"));
    for (const int Year : {FirstIcsYear, 2027, LastIcsYear}) {
        SCOPED_TRACE(Year);
        // Monday[1] is the first Monday of the month; the conversion to sys_days turns that into a
        // calendar date. For 2027 it is 7 June, which gives the key 07/06.
        const year_month_day First{sys_days{year{Year} / June / std::chrono::Monday[1]}};
        const unsigned Day = static_cast<unsigned>(First.day());
        const std::string Key = (Day < 10 ? "0" : "") + std::to_string(Day) + "/06";
        EXPECT_THAT(Keys(IcsDatesInYear(Text, "x.ics", Year)), ElementsAreArray<std::string>({Key}));
    }
}

TEST_F(IcsDatesErrors, YearsOutOfReachAreRefused)
{
    // The rule begins in year 1 and has no end, so a refusal below comes from the year asked for
    // and not from a lack of instances.
    const std::string Text =
        Calendar(Event("new-year", "New Year", "DTSTART;VALUE=DATE:00010101\nRRULE:FREQ=YEARLY\n"));
    // 1582 and 2583 lie directly outside the reach; the others are far from it.
    for (const int Year : {1, 1582, 2583, 20001, 65535}) {
        SCOPED_TRACE(Year);
        EXPECT_THAT([&] { IcsDatesInYear(Text, "x.ics", Year); },
                    ThrowsMessage<THolidayToolError>(
                        StrEq("from-ics reaches the years 1583 to 2582, not " + std::to_string(Year) +
                              ": before them the iCalendar library counts weekdays by the Julian calendar, after "
                              "them it follows no rule; nothing written")));
    }
}

TEST_F(IcsDatesErrors, WhatCannotBeReadOrFollowedIsNoted)
{
    // The notes are there once the calendar is built, before dates of any year are asked for. The
    // first rule has a part the library does not know, the second a misspelt UNTIL, and the third
    // can be read but asks for 30 February.
    const TIcsCalendar Parsed(
        Calendar(
            Event("easter", "Easter Monday", "DTSTART;VALUE=DATE:20200413\nRRULE:FREQ=YEARLY;BYEASTER=1\n") +
            Event("typo", "Labour Day", "DTSTART;VALUE=DATE:20200501\nRRULE:FREQ=YEARLY;UNTL=20300101\n") +
            Event("never", "Leap day", "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30\n")),
        "x.ics");
    // The notes follow the order of the events. A rule that cannot be read is quoted in full, so
    // that the user can find it in the file.
    EXPECT_THAT(Parsed.Notes(),
                ElementsAreArray<std::string>(
                    {"the event \"Easter Monday\": the iCalendar library cannot read RRULE:FREQ=YEARLY;BYEASTER=1; "
                     "it is left out",
                     "the event \"Labour Day\": the iCalendar library cannot read RRULE:FREQ=YEARLY;UNTL=20300101; it "
                     "is left out",
                     "the event \"Leap day\" repeats on a day its months do not have; that rule gives no day"}));
}

// libical's own diagnostics never reach standard error as they are; they are notes of the import.
TEST_F(IcsDatesErrors, TheLibrarysDiagnosticsBecomeNotes)
{
    testing::internal::CaptureStderr();
    const TIcsCalendar Parsed("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nEND:VALARM\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                              "SUMMARY:Day\r\nDTSTART;VALUE=DATE:20270101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                              "x.ics");
    const std::vector<std::string> Dates = Keys(Parsed.DatesInYear(2027));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), IsEmpty());
    EXPECT_THAT(Parsed.Notes(),
                ElementsAreArray<std::string>({"the iCalendar library notes: Encountered END before BEGIN"}));
    EXPECT_THAT(Dates, ElementsAreArray<std::string>({"01/01"}));
}

// A file made to keep the reading or the expansion busy is answered within seconds, with its days or a
// named refusal. The bound is ten seconds, as the command promises, and six times that under the
// sanitizers, which slow the code down several times.
#ifdef CALENDAR_SANITIZED
constexpr auto AnswerBound = std::chrono::seconds(60);
#else
constexpr auto AnswerBound = std::chrono::seconds(10);
#endif

// Count lines made of Line, one after another.
std::string Repeated(const std::string& Line, int Count)
{
    std::string Lines;
    Lines.reserve(Line.size() * static_cast<std::size_t>(Count));
    for (int Index = 0; Index < Count; ++Index)
        Lines += Line;
    return Lines;
}

// A time zone that changes its offset every minute, and a weekly event in it with an EXDATE in UTC
// (08:00 UTC is 10:00 in the zone's first offset, the second instance).
std::string FastZone()
{
    const std::string Zone = "BEGIN:VTIMEZONE\nTZID:Fast\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                             "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nRRULE:FREQ=MINUTELY\nEND:STANDARD\n"
                             "END:VTIMEZONE\n";
    return Zone + Event("a", "Weekly",
                        "DTSTART;TZID=Fast:20270105T100000\nRRULE:FREQ=WEEKLY;COUNT=3\nEXDATE:20270112T080000Z\n");
}

// A daily series from 1 January 2020 with Count EXDATEs, every other day from 2 January 2020.
std::string ManyExcludedDays(int Count)
{
    std::string Lines = "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=DAILY\n";
    using namespace std::chrono;
    for (int Index = 0; Index < Count; ++Index) {
        const year_month_day Day{sys_days{2020y / January / 2} + days{2 * Index}};
        char Line[40];
        std::snprintf(Line, sizeof Line, "EXDATE;VALUE=DATE:%04d%02u%02u\n", static_cast<int>(Day.year()),
                      static_cast<unsigned>(Day.month()), static_cast<unsigned>(Day.day()));
        Lines += Line;
    }
    return Calendar(Event("daily", "Daily", Lines));
}

TEST_F(IcsDatesErrors, HostileCalendarsAreAnsweredWithinSeconds)
{
    const auto Many = [](int Count, const std::string& Lines) {
        std::string Events;
        for (int Index = 0; Index < Count; ++Index)
            Events += Event(std::to_string(Index), "Event " + std::to_string(Index), Lines);
        return Calendar(Events);
    };
    const std::string Budget = "the events of x.ics take more than 1000000 steps to expand up to the end of 2027 (a "
                               "calendar of holidays takes a few thousand); nothing written";
    const std::string TooManyLines =
        "x.ics holds more than 500000 lines (a calendar of holidays holds a few thousand lines); nothing written";
    const std::string TooManyRules = "x.ics holds more than 50000 rules (RRULE, EXRULE) (a calendar of holidays "
                                     "holds a few thousand lines); nothing written";
    const std::string TooSlow = "x.ics takes longer than 1 seconds to read (a calendar of holidays takes a fraction "
                                "of a second); nothing written";
    // 2027 begins 2557 days after 1 January 2020, an odd number: its days at an odd distance are
    // excluded, those at an even one (2 January to 30 December) stay.
    const std::size_t EveryOtherDay = 182;
    const struct
    {
        const char* Name;
        std::string Text;
        std::string Error; // empty: the dates come
        std::size_t Days;
        std::chrono::milliseconds Reading = DefaultReadingTime;
    } Cases[] = {
        {"long counted rules", Many(1000, "DTSTART;VALUE=DATE:17540101\nRRULE:FREQ=DAILY;COUNT=99000\n"), Budget, 0},
        {"many daily rules", Many(20000, "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=DAILY\n"), Budget, 0},
        {"many events on one day", Many(50000, "DTSTART;VALUE=DATE:20270101\n"), "", 1},
        {"rules that match nothing",
         Many(2000, "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=DAILY;BYMONTH=4;BYMONTHDAY=31\n"), "", 0},
        {"a time zone that changes every minute", Calendar(FastZone()), "", 2},
        // A stray END line closes the calendar early: the zone and the event stand beside it.
        {"that zone after a stray END:VCALENDAR", Calendar("END:VCALENDAR\n" + FastZone()), "", 2},
        {"that zone after a stray END:VEVENT", Calendar("END:VEVENT\n" + FastZone()), "", 2},
        {"that zone after a stray END:STANDARD", Calendar("END:STANDARD\n" + FastZone()), "", 2},
        // Inside an alarm, the event and its zone are not read; the outer event is.
        {"that zone inside an alarm",
         Calendar("BEGIN:VEVENT\nUID:o\nSUMMARY:Outer\nDTSTART;VALUE=DATE:20270301\nBEGIN:VALARM\n" + FastZone() +
                  "END:VALARM\nEND:VEVENT\n"),
         "", 1},
        {"a calendar inside 10000 other components",
         Repeated("BEGIN:X-NEST\n", 10000) + Calendar(Event("a", "Day", "DTSTART;VALUE=DATE:20270101\n")) +
             Repeated("END:X-NEST\n", 10000),
         "", 1},
        {"200000 EXDATEs on a daily series", ManyExcludedDays(200000), "", EveryOtherDay},
        {"a zone of 45000 rules that change it every minute",
         Calendar("BEGIN:VTIMEZONE\nTZID:Fast\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0100\n"
                  "TZOFFSETTO:+0200\n" +
                  Repeated("RRULE:FREQ=MINUTELY\n", 45000) + "END:STANDARD\nEND:VTIMEZONE\n" +
                  Event("a", "Weekly",
                        "DTSTART;TZID=Fast:20270105T100000\nRRULE:FREQ=WEEKLY;COUNT=3\nEXDATE:20270112T080000Z\n")),
         "", 2},
        {"more lines than are read",
         Calendar(Event("a", "Day", "DTSTART;VALUE=DATE:20270101\n" + Repeated("X-A:1\n", 500000))), TooManyLines, 0},
        {"more rules than are read",
         Calendar(Event("a", "Day", "DTSTART;VALUE=DATE:20270101\n" + Repeated("rrule:FREQ=YEARLY\n", 50001))),
         TooManyRules, 0},
        {"lines libical cannot read, in one event",
         Calendar(Event("a", "Day", "DTSTART;VALUE=DATE:20270101\n" + Repeated("EXDATE:1\n", 300000))), TooSlow, 0,
         std::chrono::seconds(1)},
        // Lines ended by carriage returns alone, as one server exports them.
        {"no line feed at all",
         "BEGIN:VCALENDAR\rVERSION:2.0\rBEGIN:VEVENT\rUID:a\rSUMMARY:Day\rDTSTART;VALUE=DATE:20270101\r" +
             Repeated("X-A:1\r", 400000) + "END:VEVENT\rEND:VCALENDAR\r",
         "", 1},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const auto Started = std::chrono::steady_clock::now();
        const auto Answer = [&] { return TIcsCalendar(Case.Text, "x.ics", Case.Reading).DatesInYear(2027).size(); };
        if (Case.Error.empty())
            EXPECT_EQ(Answer(), Case.Days);
        else
            EXPECT_THAT(Answer, ThrowsMessage<THolidayToolError>(StrEq(Case.Error)));
        EXPECT_LT(std::chrono::steady_clock::now() - Started, AnswerBound);
    }
}

// The largest files the reading takes in, each of the lines that cost libical the most, stay within a few
// hundred MB. The peak is that of the whole test process, so it bounds each file's. The sanitizer builds
// have no such test: they keep freed memory back and pad every block, so their peak says nothing here.
#ifndef CALENDAR_SANITIZED
TEST_F(IcsDatesErrors, HostileCalendarsTakeAFewHundredMB)
{
    const std::string Cases[] = {
        Calendar(Event("a", "Day", "DTSTART;VALUE=DATE:20270101\n" + Repeated("X-A:1\n", 499990))),
        ManyExcludedDays(499990),
        Calendar(Event("a", "Day", "DTSTART;VALUE=DATE:20270101\n" + Repeated("RRULE:FREQ=YEARLY;COUNT=1\n", 50000))),
    };
    for (const std::string& Text : Cases) {
        try {
            TIcsCalendar(Text, "x.ics").DatesInYear(2027);
        } catch (const THolidayToolError&) {
        }
    }
    rusage Usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &Usage), 0);
    EXPECT_LT(Usage.ru_maxrss, 400L * 1024) << "peak in KiB";
}
#endif

// libical's own diagnostics are caught without taking standard error from the rest of the process: what
// another thread writes to descriptor 2 meanwhile, as a sanitizer or the fuzzer reports, reaches it.
TEST_F(IcsDatesErrors, StandardErrorStaysOpenWhileAFileIsRead)
{
    const std::string Text = ManyExcludedDays(100000) + "END:VALARM\r\n";
    testing::internal::CaptureStderr();
    std::atomic<bool> Reading{true};
    int Written = 0;
    std::thread Writer([&] {
        while (Reading) {
            static constexpr char Line[] = "another part of the process\n";
            if (::write(2, Line, sizeof Line - 1) == static_cast<ssize_t>(sizeof Line - 1))
                ++Written;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::string> Notes;
    {
        const TIcsCalendar Parsed(Text, "x.ics");
        Parsed.DatesInYear(2027);
        Notes = Parsed.Notes();
    }
    Reading = false;
    Writer.join();
    const std::string Captured = testing::internal::GetCapturedStderr();
    std::size_t Lines = 0;
    for (std::size_t At = Captured.find("another part"); At != std::string::npos;
         At = Captured.find("another part", At + 1))
        ++Lines;
    EXPECT_EQ(Lines, static_cast<std::size_t>(Written));
    EXPECT_GT(Written, 0);
    EXPECT_THAT(Captured, testing::Not(HasSubstr("Encountered")));
    EXPECT_THAT(Notes, ElementsAreArray<std::string>({"the iCalendar library notes: Encountered END before BEGIN"}));
}

} // namespace
