#pragma once
// The failures of the holiday-file command beyond the platform's own file and conversion errors.

#include "platform/Errors.h"

#include <cstdint>
#include <string>

class THolidayToolError : public TCalendarError
{
public:
    using TCalendarError::TCalendarError;
    // "<Path> is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)"
    static THolidayToolError NotICalendar(const std::string& Path);
    // "<Path> is no iCalendar file: it is <What>; <Advice>"
    static THolidayToolError NotICalendar(const std::string& Path, const std::string& What);
    // "<Path>: too large for a calendar of holidays (<Size>; at most <Limit> are read)"
    static THolidayToolError TooLargeIcs(const std::string& Path, std::uint64_t Size, std::uint64_t Limit);
    // "<Path> holds more than <Limit> <What> (a calendar of holidays holds a few thousand); nothing written"
    static THolidayToolError TooManyIcsLines(const std::string& Path, long Limit, const std::string& What);
    // "<Path> takes longer than <Milliseconds> ms to read ..."
    static THolidayToolError ReadingTooSlow(const std::string& Path, long long Milliseconds);
    // "from-ics reaches the years <First> to <Last> ...; <Year> is not among them"
    static THolidayToolError YearOutOfReach(int Year, int First, int Last);
    // "expanding the events of <Path> up to the end of <Year> takes more than <Budget> steps ..."
    static THolidayToolError ExpansionTooLong(const std::string& Path, long Budget, int Year);
    // "the events of <Path> take longer than <Milliseconds> ms to expand up to the end of <Year> ..."
    static THolidayToolError ExpansionTooSlow(const std::string& Path, long long Milliseconds, int Year);
    // "no event of <Path> falls in <Year>; nothing written"
    static THolidayToolError NoDatesInYear(const std::string& Path, int Year);
    // "the event "<Summary>" repeats more than <Limit> times up to the end of <Year>"
    static THolidayToolError TooManyRepeats(const std::string& Summary, long Limit, int Year);
    // "<Path> already exists; give --force to replace it"
    static THolidayToolError AlreadyExists(const std::string& Path);
    // "cannot write <Path>: <Reason>"
    static THolidayToolError CannotWrite(const std::string& Path, const std::string& Reason);
    // "<Text>" for a command line the command does not understand, e.g. "unknown option --frce".
    static THolidayToolError Usage(const std::string& Text);
};
