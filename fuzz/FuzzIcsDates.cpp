// The iCalendar import over any bytes: it always ends with days of the year in date order, each a real
// day and each once, or with one of its own errors; never a crash or another exception.

#include "calendar/YearGrid.h"
#include "fuzz/FuzzCheck.h"
#include "tools/holidays/IcsDates.h"
#include "tools/holidays/ToolErrors.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // The first two bytes choose the year, 1 to 65535, every year the command takes; the rest is the
    // file. The limits are the command's own.
    if (Size < 2)
        return 0;
    const int Year = 1 + (Data[0] << 8 | Data[1]) % 65535;
    const std::string Text(reinterpret_cast<const char*>(Data + 2), Size - 2);
    try {
        const std::vector<TIcsDate> Dates = IcsDatesInYear(Text, "fuzz.ics", Year);
        int Previous = 0;
        for (const TIcsDate& Date : Dates) {
            Check(Date.Month >= 1 && Date.Month <= 12);
            Check(Date.Day >= 1 && Date.Day <= DaysInMonth(Year, Date.Month));
            const int Order = Date.Month * 100 + Date.Day;
            Check(Order > Previous);
            Previous = Order;
            Check(!Date.Summary.empty());
        }
    } catch (const THolidayToolError&) {
    }
    return 0;
}
