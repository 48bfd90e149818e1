#pragma once
// The failures of the holiday-file command beyond the platform's own file and conversion errors.

#include "platform/Errors.h"

#include <string>

class THolidayToolError : public TPlatformError
{
public:
    using TPlatformError::TPlatformError;
    // "<Path> is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)"
    static THolidayToolError NotICalendar(const std::string& Path);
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
