#pragma once
// The days of one year on which the events of an iCalendar text fall, read with libical.

#include <string>
#include <vector>

struct TIcsDate
{
    int Month; // 1..12
    int Day;   // 1..31
    // The summaries of the events on this day, joined by " / " in the order of the file.
    std::string Summary;
};

// How far one recurrence rule is followed before the text is refused as no holiday calendar.
inline constexpr long DefaultRepeatLimit = 100000;

// The days of Year (1..65535) on which the events (VEVENT) of Text fall: recurring events expanded
// (RRULE, RDATE; EXDATE, EXRULE and cancelled events left out; a moved instance given by RECURRENCE-ID
// replaces the one it moves), every day of an all-day event, the starting day of a timed event in its
// own time zone. Each day once, in date order. Reads nothing else.
// A rule that repeats hourly or more often is not followed (no holiday does, and such a rule whose
// filters match nothing would keep libical searching for centuries); the summaries of those events go
// to Unfollowed, when given. Throws THolidayToolError::NotICalendar(Name) when Text holds no VCALENDAR,
// and TooManyRepeats when a rule gives more than RepeatLimit instances before the end of Year.
std::vector<TIcsDate> IcsDatesInYear(const std::string& Text, const std::string& Name, int Year,
                                     long RepeatLimit = DefaultRepeatLimit,
                                     std::vector<std::string>* Unfollowed = nullptr);
