#include "calendar/HolidayList.h"
#include "calendar/YearGrid.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/CalendarText.h"
#include "platform/Printer.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/QtTestSupport.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// On the 640-pixel surface at 8 points a character is 7 pixels wide, lines are 11 pixels apart and
// every line after the title begins at x 26.
constexpr int Origin = 26;
constexpr int CharWidth = 7;
constexpr int LineHeight = 11;

struct TRegion
{
    QRect Area;
    // What must be found in it, and what must not.
    THue Expected;
    QString Name;
};

struct THueCount
{
    int Counts[5] = {};
    int operator[](THue Hue) const { return Counts[static_cast<int>(Hue)]; }
};

THueCount CountHues(const QImage& Image, const QRect& Area, std::vector<std::vector<bool>>* Claimed = nullptr)
{
    THueCount Result;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            ++Result.Counts[static_cast<int>(HueOf(Image.pixel(x, y)))];
            if (Claimed)
                (*Claimed)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
        }
    return Result;
}

// Characters From..From+Count-1 of text line Line.
QRect Chars(int Line, int From, int Count)
{
    return QRect(Origin + From * CharWidth, Line * LineHeight, Count * CharWidth, LineHeight);
}

} // namespace

class TestScreenCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void year2022WithBuiltInDates();
};

void TestScreenCalendar::init()
{
    ResetPrinter();
    PaintBoxWidth = 640;
    PaperSize = "A4";
    HolidayCount = 0;
    SetDefaultHolidays();
    CalYear = 2022;
    BuildCalendar();
}

// Maroon in the title and in the cells of 1 January, 1 May, 9 August and 25 December; blue on every
// header and weekday line; black in every other day cell; maroon nowhere else.
void TestScreenCalendar::year2022WithBuiltInDates()
{
    TQtImageCanvas Canvas(640, 385);
    DrawCalendar(0, Canvas);
    const QImage Image = Canvas.Image();
    const QString Artefact = ArtifactsDir() + "/ScreenCalendar2022.png";
    QVERIFY(Image.save(Artefact, "PNG"));

    std::vector<TRegion> Regions;
    // The 11-point title is taller than a line and reaches into the empty line below it.
    Regions.push_back({QRect(0, LineHeight, 640, 2 * LineHeight), THue::Maroon, "title"});
    for (int q = 0; q <= 3; ++q) {
        Regions.push_back({Chars(3 + 8 * q, 0, 84), THue::Blue, QString("header %1").arg(q)});
        Regions.push_back({Chars(4 + 8 * q, 0, 85), THue::Blue, QString("weekdays %1").arg(q)});
        for (int Block = 0; Block < 3; ++Block) {
            const int m = 3 * q + Block + 1;
            for (int w = 1; w <= 5; ++w)
                for (int c = 1; c <= 7; ++c) {
                    int Day = DayGrid[m][w][c];
                    if (w == 1 && Day == 0)
                        Day = DayGrid[m][6][c];
                    if (Day == 0)
                        continue;
                    const bool Holiday = IsHoliday(HolidayKey(Day, m));
                    Regions.push_back({Chars(4 + 8 * q + w, 29 * Block + 4 * (c - 1), 4),
                                       Holiday ? THue::Maroon : THue::Black, QString("%1/%2").arg(Day).arg(m)});
                }
        }
    }

    std::vector<std::vector<bool>> Claimed(385, std::vector<bool>(640, false));
    int HolidayCells = 0;
    for (const auto& Region : Regions) {
        const THueCount Count = CountHues(Image, Region.Area, &Claimed);
        const QByteArray Where = (Region.Name + " in " + Artefact).toUtf8();
        QVERIFY2(Count[Region.Expected] > 4, Where.constData());
        if (Region.Expected != THue::Maroon)
            QVERIFY2(Count[THue::Maroon] == 0, Where.constData());
        if (Region.Expected != THue::Black)
            QVERIFY2(Count[THue::Black] == 0, Where.constData());
        if (Region.Expected != THue::Blue)
            QVERIFY2(Count[THue::Blue] == 0, Where.constData());
        QVERIFY2(Count[THue::Other] == 0, Where.constData());
        if (Region.Expected == THue::Maroon && Region.Name != "title")
            ++HolidayCells;
    }
    QCOMPARE(HolidayCells, 4);

    // Outside the regions above (empty cells, margins, blank lines) nothing is maroon.
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (!Claimed[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] &&
                HueOf(Image.pixel(x, y)) == THue::Maroon)
                QFAIL(qPrintable(QString("maroon at %1,%2 in %3").arg(x).arg(y).arg(Artefact)));

    // A second drawing over the first changes nothing.
    DrawCalendar(0, Canvas);
    QCOMPARE(Canvas.Image(), Image);
}

QTEST_MAIN(TestScreenCalendar)
#include "tst_ScreenCalendar.moc"
