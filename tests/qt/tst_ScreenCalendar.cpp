#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/QtCalendarCheck.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtTestSupport.h"

#include <QTest>

class TestScreenCalendar : public TQtCalendarTest
{
    Q_OBJECT

private:
    void SetUp() override;

    TCalendar Calendar;

private slots:
    void year2022WithBuiltInDates();
};

void TestScreenCalendar::SetUp()
{
    Calendar = MakeCalendar(2022, DefaultHolidays(), TPaperSize::A4);
}

// Maroon in the title and in the cells of 1 January, 1 May, 9 August and 25 December; blue on every
// header and weekday line; black in every other day cell, each where std::chrono puts it; nothing else.
void TestScreenCalendar::year2022WithBuiltInDates()
{
    TQtImageCanvas Canvas(640, 385);
    DrawCalendar(Calendar, TDrawingMode::Screen, 640, 0, Canvas);
    const QImage Image = Canvas.FinishedImage();
    const QString Artefact = ArtifactsDir() + "/ScreenCalendar2022.png";
    QVERIFY(Image.save(Artefact, "PNG"));

    const QString Mismatch = CalendarSurfaceMismatch(Image, 2022, {"01/01", "01/05", "09/08", "25/12"});
    QVERIFY2(Mismatch.isEmpty(), qPrintable(Mismatch + " in " + Artefact));

    // A second drawing over the first changes nothing.
    DrawCalendar(Calendar, TDrawingMode::Screen, 640, 0, Canvas);
    QCOMPARE(Canvas.FinishedImage(), Image);
}

QTEST_MAIN(TestScreenCalendar)
#include "tst_ScreenCalendar.moc"
