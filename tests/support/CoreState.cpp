#include "tests/support/CoreState.h"

#include "calendar/HolidayList.h"
#include "calendar/HolidayLoader.h"
#include "calendar/YearGrid.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/PrintPage.h"
#include "platform/Printer.h"

#include <cstring>

void ResetCoreState()
{
    CalYear = 0;
    MonthDays[2] = 28;
    std::memset(DayGrid, 0, sizeof DayGrid);
    for (std::string& Entry : Holidays)
        Entry.clear();
    HolidayCount = 0;

    StartDir.clear();
    PaperSize.clear();
    PaintBoxWidth = 640;
    PictureFile.clear();

    // Made by the platform of the test before; the next test's platform makes its own.
    ResetPrinter();
}
