// yearcalendar-holidays: checks holiday files and makes them from iCalendar files.

#include "tools/holidays/HolidaysTool.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> Args(argv + 1, argv + argc);
        return RunHolidaysTool(Args, std::cout, std::cerr);
    } catch (const std::exception& Error) {
        std::cerr << "yearcalendar-holidays: " << Error.what() << "\n";
        return 2;
    }
}
