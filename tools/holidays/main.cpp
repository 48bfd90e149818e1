// yearcalendar-holidays: checks holiday files and makes them from iCalendar files and from the
// regions of a holiday library.

#include "tools/holidays/HolidaysTool.h"
#include "tools/holidays/KHolidaysRegions.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> Args(argv + 1, argv + argc);
        const TKHolidaysRegions Regions;
        return RunHolidaysTool(Args, std::cout, std::cerr, &Regions);
    } catch (const std::exception& Error) {
        std::cerr << "yearcalendar-holidays: " << Error.what() << "\n";
        return 2;
    }
}
