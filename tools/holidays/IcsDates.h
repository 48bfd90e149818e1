#pragma once
// The days of one year on which the events of an iCalendar text fall, read with libical.

#include "tools/holidays/YearFile.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using TIcsDate = THolidayDate;

// The lines of an iCalendar text read at most, and the rules (RRULE, EXRULE) among them: the iCalendar
// library keeps some 400 bytes for a line and 3 KB for a rule, so that these bound the memory the reading
// takes to a few hundred MB. A calendar of holidays holds a few thousand lines.
inline constexpr long MaxIcsLines = 500000;
inline constexpr long MaxIcsRules = 50000;
// How long the reading may take: the iCalendar library takes a time that grows with the square of their
// number for the lines it cannot read in one component.
inline constexpr std::chrono::milliseconds DefaultReadingTime{5000};
// How far one recurrence rule is followed before the text is refused as no holiday calendar.
inline constexpr long DefaultRepeatLimit = 100000;
// How many steps the whole expansion of one year may take: each instance a rule gives on the way to the
// end of the year, and each day an event adds. A holiday calendar takes a few thousand; the budget
// answers a file made to keep the expansion busy within a few seconds.
inline constexpr long DefaultExpansionBudget = 1000000;
// How long the whole expansion of one year may take: a step cannot see how long libical searches inside
// one call (a rule whose filters match in no month keeps it searching up to the year 20000).
inline constexpr std::chrono::milliseconds DefaultExpansionTime{5000};
// The years a rule is followed correctly in: libical counts weekdays by the Julian calendar before 1583
// (where the calendar counts them by the Gregorian one), and its rules end after 2582.
inline constexpr int FirstIcsYear = 1583;
inline constexpr int LastIcsYear = 2582;

// An iCalendar text, parsed once, whose events can be expanded for one year after another.
// Parsing throws THolidayToolError: NotICalendar(Name) when Text holds no VCALENDAR, TooManyIcsLines
// past MaxIcsLines lines or MaxIcsRules rules, ReadingTooSlow when the reading takes longer than
// ReadingTime. What libical could
// not read, and the rules that are not followed, are kept as Notes, one line each, for standard error:
// a rule or date libical cannot read (the event named with it), a time zone whose own rule changes its
// offset more often than once a year, libical's own diagnostics.
class TIcsCalendar
{
public:
    TIcsCalendar(const std::string& Text, const std::string& Name,
                 std::chrono::milliseconds ReadingTime = DefaultReadingTime);
    ~TIcsCalendar();
    TIcsCalendar(const TIcsCalendar&) = delete;
    TIcsCalendar& operator=(const TIcsCalendar&) = delete;

    // The days of Year on which the events (VEVENT) fall: recurring events expanded (RRULE, RDATE;
    // EXDATE, EXRULE and cancelled events left out; a moved instance given by RECURRENCE-ID replaces
    // the one it moves, and with RANGE=THISANDFUTURE moves the later ones alike), every day of an
    // all-day event, the starting day of a timed event in its own time zone. A moved instance or an
    // excluded date of another value type than the series (a date-time on an all-day series) is
    // matched by its date. Each day once, in date order.
    // Throws THolidayToolError: YearOutOfReach outside FirstIcsYear..LastIcsYear, TooManyRepeats when a
    // rule gives more than RepeatLimit instances before the end of Year, ExpansionTooLong when the
    // whole expansion takes more than Budget steps, ExpansionTooSlow when it takes longer than TimeLimit.
    std::vector<TIcsDate> DatesInYear(int Year, long RepeatLimit = DefaultRepeatLimit,
                                      long Budget = DefaultExpansionBudget,
                                      std::chrono::milliseconds TimeLimit = DefaultExpansionTime) const;

    const std::vector<std::string>& Notes() const;
    // The summaries of the events whose rule repeats hourly or more often: such a rule is not followed
    // (no holiday does, and one whose filters match nothing would keep libical searching for centuries).
    const std::vector<std::string>& Unfollowed() const;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// The dates of Year in Text, as TIcsCalendar(Text, Name).DatesInYear(Year, RepeatLimit) gives them; the
// summaries of the events whose rules are not followed go to Unfollowed, when given.
std::vector<TIcsDate> IcsDatesInYear(const std::string& Text, const std::string& Name, int Year,
                                     long RepeatLimit = DefaultRepeatLimit,
                                     std::vector<std::string>* Unfollowed = nullptr);
