/*
 * Builds the holiday command's error messages, each factory putting its arguments into one
 * finished sentence. The factories return the error and throw nothing, so a call without `throw`
 * in front of it has no effect. WriteYearFiles catches the errors year by year, prints the text
 * after the command's name and, for several years, repeats it in the closing summary; a text
 * therefore stays on one line and carries neither prefix nor line end.
 */
#include "tools/holidays/ToolErrors.h"

THolidayToolError THolidayToolError::NotICalendar(const std::string& Path)
{
    return THolidayToolError(Path + " is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)");
}

// What continues "it is", so it has to be a noun phrase without a full stop; the advice follows it
// after a semicolon.
THolidayToolError THolidayToolError::NotICalendar(const std::string& Path, const std::string& What)
{
    return THolidayToolError(Path + " is no iCalendar file: it is " + What +
                             "; export the calendar again as iCalendar (.ics), which is plain text");
}

namespace {

// Rounds up, so that a size just past a whole limit does not read the same as the limit: 8388609
// bytes, one more than 8 MiB, gives "9 MiB", while 8388608 gives "8 MiB".
std::string MiB(std::uint64_t Bytes)
{
    return std::to_string((Bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MiB";
}

// Seconds are used only where nothing is lost by it: 5000 gives "5 seconds", 1500 stays "1500
// milliseconds".
std::string Duration(long long Milliseconds)
{
    return Milliseconds % 1000 == 0 ? std::to_string(Milliseconds / 1000) + " seconds"
                                    : std::to_string(Milliseconds) + " milliseconds";
}

} // namespace

THolidayToolError THolidayToolError::TooLargeIcs(const std::string& Path, std::uint64_t Size, std::uint64_t Limit)
{
    return THolidayToolError(Path + ": too large for a calendar of holidays (" + MiB(Size) + "; at most " + MiB(Limit) +
                             " are read); nothing written");
}

// What follows the number directly, so it is the plural of the thing counted.
THolidayToolError THolidayToolError::TooManyIcsLines(const std::string& Path, long Limit, const std::string& What)
{
    return THolidayToolError(Path + " holds more than " + std::to_string(Limit) + " " + What +
                             " (a calendar of holidays holds a few thousand lines); nothing written");
}

THolidayToolError THolidayToolError::ReadingTooSlow(const std::string& Path, long long Milliseconds)
{
    return THolidayToolError(Path + " takes longer than " + Duration(Milliseconds) +
                             " to read (a calendar of holidays takes a fraction of a second); nothing written");
}

THolidayToolError THolidayToolError::YearOutOfReach(int Year, int First, int Last)
{
    return THolidayToolError("from-ics reaches the years " + std::to_string(First) + " to " + std::to_string(Last) +
                             ", not " + std::to_string(Year) +
                             ": before them the iCalendar library counts weekdays by the Julian calendar, "
                             "after them it follows no rule; nothing written");
}

THolidayToolError THolidayToolError::ExpansionTooLong(const std::string& Path, long Budget, int Year)
{
    return THolidayToolError("the events of " + Path + " take more than " + std::to_string(Budget) +
                             " steps to expand up to the end of " + std::to_string(Year) +
                             " (a calendar of holidays takes a few thousand); nothing written");
}

THolidayToolError THolidayToolError::NoDatesInYear(const std::string& Path, int Year)
{
    return THolidayToolError("no event of " + Path + " falls in " + std::to_string(Year) + "; nothing written");
}

THolidayToolError THolidayToolError::ExpansionTooSlow(const std::string& Path, long long Milliseconds, int Year)
{
    return THolidayToolError("the events of " + Path + " take longer than " + Duration(Milliseconds) +
                             " to expand up to the end of " + std::to_string(Year) +
                             " (a calendar of holidays takes a fraction of a second); nothing written");
}

// Names the event instead of the file, since the limit holds for a single rule.
THolidayToolError THolidayToolError::TooManyRepeats(const std::string& Summary, long Limit, int Year)
{
    return THolidayToolError("the event \"" + Summary + "\" repeats more than " + std::to_string(Limit) +
                             " times up to the end of " + std::to_string(Year));
}

// Raised by CheckTarget before the dates are worked out, and again by WriteWhole when the name was
// taken in the meantime.
THolidayToolError THolidayToolError::AlreadyExists(const std::string& Path)
{
    return THolidayToolError(Path + " already exists; give --force to replace it");
}

// Reason is a system error text or a sentence of the caller's own, and ends the message unchanged.
THolidayToolError THolidayToolError::CannotWrite(const std::string& Path, const std::string& Reason)
{
    return THolidayToolError("cannot write " + Path + ": " + Reason);
}

THolidayToolError THolidayToolError::Usage(const std::string& Text)
{
    return THolidayToolError(Text);
}
