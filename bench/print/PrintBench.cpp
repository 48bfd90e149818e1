// One Print command, from the set-up dialog's confirmation to the job handed to the spooler, beside its
// floor. The calendar's command is the print helper's, with the crossing from the window counted in: the
// request and the picture in a memory file made, read and mapped. The floor is a plain Qt program that
// reads the same bitmap, draws the same page (the stretched picture and the 29 text lines) and hands it
// to the same queue.
//
//   PrintBench calendar|floor BITMAP [RUNS]
//
// Prints one line: the mode, the median wall time of RUNS commands in milliseconds, and the peak
// resident memory in KiB. Under callgrind (--collect-atstart=no) only the timed commands are counted, not
// the first one, which loads fonts and the printer's settings. The queue is the default of the server in
// CUPS_SERVER.

#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/CalendarText.h"
#include "drawing/PrintPage.h"
#include "platform/Convert.h"
#include "platform/Printer.h"
#include "platform/qt/PrintChannel.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrinter.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string BitmapPath;
std::unique_ptr<TQtPicture> Shown;
// The calendar the window would print: 2024 with the built-in dates, on A4.
const TCalendar Calendar = MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4);

// The floor's page: the same work with nothing of the program's own. Its printer is made once, as the
// program's printer object is.
QPrinter* FloorPrinter = nullptr;

// A line as the page shows it: its text in its style, and the holiday cells drawn bold over it.
struct TFloorLine
{
    QString Text;
    int Points = 10;
    bool Bold = false;
    QColor Colour = Qt::black;
    std::vector<std::pair<int, QString>> Holidays; // character offset, cell text
};
std::vector<TFloorLine> Lines;

void FloorCommand()
{
    const QImage Picture(QString::fromStdString(BitmapPath));
    if (Picture.isNull())
        std::abort();
    QPrinter& Printer = *FloorPrinter;
    Printer.setFullPage(false);
    Printer.setPageMargins(Printer.pageLayout().minimumMargins(), Printer.pageLayout().units());
    QPainter Page(&Printer);
    const int W = Printer.width();
    const int H = Printer.height();
    Page.drawImage(QRect(0, 0, W, H / 2), Picture);
    QFont Font("Courier New");
    Font.setFixedPitch(true);
    Font.setPointSize(10);
    QFont Bold = Font;
    Bold.setBold(true);
    const QFontMetrics Metrics(Font, &Printer);
    const int LineHeight = Metrics.height();
    const int Cell = Metrics.horizontalAdvance(QLatin1Char('0'));
    int Y = H / 2 + 4 * LineHeight;
    for (const TFloorLine& Line : Lines) {
        QFont LineFont = Line.Bold ? Bold : Font;
        LineFont.setPointSize(Line.Points);
        Page.setFont(LineFont);
        Page.setPen(Line.Colour);
        Page.drawText(0, Y, Line.Text);
        if (!Line.Holidays.empty()) {
            Page.setFont(Bold);
            Page.setPen(QColor(128, 0, 0));
            for (const auto& [Offset, Text] : Line.Holidays)
                Page.drawText(Offset * Cell, Y, Text);
        }
        Y += LineHeight;
    }
    Page.end();
}

// The print helper's printer object, made once as the helper makes it.
TQtPrinter* HelperPrinter = nullptr;

void CalendarCommand()
{
    // Both sides of the print helper's channel, in this one process: the window's request with the
    // picture in a memory file, and the helper's reading of both.
    TPrintRequest Request;
    Request.Year = Calendar.Year();
    for (int I = 1; I <= Calendar.Holidays.Count; ++I)
        Request.Holidays << QString::fromStdString(Calendar.Holidays.Entries[I]);
    Request.PictureFile = QString::fromStdString(BitmapPath);
    const QImage& Pixels = Shown->Image();
    Request.Width = Pixels.width();
    Request.Height = Pixels.height();
    Request.BytesPerLine = static_cast<qint32>(Pixels.bytesPerLine());
    Request.Format = static_cast<qint32>(Pixels.format());
    const QByteArray Bytes = Fields(Request);
    const int Fd = PictureMemoryFile(Pixels);
    TPrintRequest Received;
    QDataStream In(Bytes);
    In >> Received;
    const TQtPicture Picture(PictureFrom(Received, Fd));
    // The command ends, like the floor's, when the server holds the whole page: the helper's printer
    // object hands it over before EndDoc returns.
    PrintCalendarPage(Calendar, BitmapPath, *HelperPrinter, Picture);
}

bool Floor = false;

void MeasuredCommand()
{
    if (Floor)
        FloorCommand();
    else
        CalendarCommand();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s calendar|floor BITMAP [RUNS]\n", argv[0]);
        return 2;
    }
    Floor = std::string(argv[1]) == "floor";
    BitmapPath = argv[2];
    const int Runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    QApplication Application(argc, argv);

    // The print helper's platform, with its printer object.
    TQtPlatform QtPlatform;
    const TPlatformGuard Installed(QtPlatform);
    // The picture the window shows: that of the same file, as after a Picture command.
    Shown = ReadQtBitmap(BitmapPath);
    // The floor's 29 lines: the title, and per quarter its header, the weekday line and five week rows.
    Lines.push_back(
        {QString::fromStdString("Calendar for " + IntToStr(Calendar.Year())), 14, true, QColor(128, 0, 0), {}});
    for (int Quarter = 0; Quarter < 4; ++Quarter) {
        Lines.push_back({QString::fromStdString(MonthTitles[Quarter]), 10, true, Qt::blue, {}});
        Lines.push_back({QString::fromStdString(WeekdayHeaderLine()), 10, true, Qt::blue, {}});
        for (int Row = 1; Row <= 5; ++Row) {
            TFloorLine Line{QString::fromStdString(WeekRowText(Calendar, Quarter, Row)), 10, false, Qt::black, {}};
            int Offset = 0;
            ComposeWeekRow(Calendar, Quarter, Row, [&](const std::string& PlainRun, std::uint8_t Day) {
                Offset += static_cast<int>(PlainRun.size());
                const std::string Cell = DayText(Day) + " ";
                Line.Holidays.emplace_back(Offset, QString::fromStdString(Cell));
                Offset += static_cast<int>(Cell.size());
            });
            Lines.push_back(std::move(Line));
        }
    }
    QPrinter FloorDevice(QPrinter::HighResolution);
    FloorPrinter = &FloorDevice;

    TQtPrinter Printer;
    HelperPrinter = &Printer;

    // One command first, outside the count: fonts and the printer's settings load on first use.
    MeasuredCommand();

    std::vector<double> Times;
    for (int Run = 0; Run < Runs; ++Run) {
        const auto Start = std::chrono::steady_clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        MeasuredCommand();
        CALLGRIND_TOGGLE_COLLECT;
        Times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
    }
    std::sort(Times.begin(), Times.end());
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    std::printf("%s %.2f %ld\n", Floor ? "floor" : "calendar", Times[Times.size() / 2], Usage.ru_maxrss);
    return 0;
}
