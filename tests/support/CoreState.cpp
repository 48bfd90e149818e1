#include "tests/support/CoreState.h"

#include "calendar/HolidayList.h"
#include "calendar/HolidayLoader.h"
#include "calendar/YearGrid.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/PrintPage.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/System.h"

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
    HolidayDialog = nullptr;
    OpenHolidayFile = nullptr;
    PaperSize.clear();
    PaintBoxWidth = 640;
    PictureFile.clear();

    ReadBitmapFile = nullptr;
    ResetPrinter();
    PrinterFactory = nullptr;
    OpenDialogFactory = nullptr;
    PictureDialogFactory = nullptr;
    PrinterSetupDialogFactory = nullptr;
    ErrorBoxHandler = nullptr;
    NoticeHandler = nullptr;
    TodayYear = nullptr;
    CurrentDirectory = nullptr;
}
