// The iCalendar import over any bytes: it always ends with days of the year in date order, each a real
// day and each once, or with one of its own errors; never a crash or another exception.

#include "fuzz/FuzzCheck.h"
#include "tools/holidays/IcsDates.h"
#include "tools/holidays/ToolErrors.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

int DaysIn(int Month, int Year)
{
    static constexpr int Days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool Leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month == 2 && Leap ? 29 : Days[Month];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // The first byte chooses the year, 1900 to 2155, where calendars' events lie.
    if (Size == 0)
        return 0;
    const int Year = 1900 + Data[0];
    const std::string Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    try {
        const std::vector<TIcsDate> Dates = IcsDatesInYear(Text, "fuzz.ics", Year, 2000);
        int Previous = 0;
        for (const TIcsDate& Date : Dates) {
            Check(Date.Month >= 1 && Date.Month <= 12);
            Check(Date.Day >= 1 && Date.Day <= DaysIn(Date.Month, Year));
            const int Order = Date.Month * 100 + Date.Day;
            Check(Order > Previous);
            Previous = Order;
            Check(!Date.Summary.empty());
        }
    } catch (const THolidayToolError&) {
    }
    return 0;
}
