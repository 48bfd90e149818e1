#include "tools/holidays/ToolErrors.h"

THolidayToolError THolidayToolError::NotICalendar(const std::string& Path)
{
    return THolidayToolError(Path + " is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)");
}

THolidayToolError THolidayToolError::NoDatesInYear(const std::string& Path, int Year)
{
    return THolidayToolError("no event of " + Path + " falls in " + std::to_string(Year) + "; nothing written");
}

THolidayToolError THolidayToolError::TooManyRepeats(const std::string& Summary, long Limit, int Year)
{
    return THolidayToolError("the event \"" + Summary + "\" repeats more than " + std::to_string(Limit) +
                             " times up to the end of " + std::to_string(Year));
}

THolidayToolError THolidayToolError::AlreadyExists(const std::string& Path)
{
    return THolidayToolError(Path + " already exists; give --force to replace it");
}

THolidayToolError THolidayToolError::CannotWrite(const std::string& Path, const std::string& Reason)
{
    return THolidayToolError("cannot write " + Path + ": " + Reason);
}

THolidayToolError THolidayToolError::Usage(const std::string& Text)
{
    return THolidayToolError(Text);
}
