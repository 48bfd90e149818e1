// Print with no print helper beside the program nor in its installed place: the Qt platform says so,
// naming both places, and starts nothing. This test program lies in a folder of its own, without one.

#include "calendar/Calendar.h"
#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/QtCalendarTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

class TestPrintHelperMissing : public TQtCalendarTest
{
    Q_OBJECT

private slots:
    void printSaysWhereTheHelperWasLookedFor()
    {
        const QString Here = QCoreApplication::applicationDirPath();
        const QString Beside = Here + "/" CALENDAR_PRINT_HELPER_NAME;
        const QString InstalledPlace = QDir::cleanPath(Here + "/../lib/yearcalendar/" CALENDAR_PRINT_HELPER_NAME);
        QVERIFY(!QFile::exists(Beside));
        QVERIFY(!QFile::exists(InstalledPlace));
        TQtPlatform QtPlatform;
        QString Message;
        TPrinterCause Cause{};
        for (int Attempt = 0; Attempt < 2; ++Attempt) {
            try {
                QtPlatform.Print(MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4), "kitten.bmp",
                                 TQtPicture(QImage(8, 8, QImage::Format_RGB32)));
            } catch (const TPrinterError& Error) {
                Message = Error.what();
                Cause = Error.Cause();
            }
            // Each Print looks again, and says the same.
            QCOMPARE(Message,
                     "The print support could not be loaded: " + Beside + " and " + InstalledPlace + " do not exist");
            QCOMPARE(Cause, TPrinterCause::SupportNotLoaded);
        }
    }
};

QTEST_MAIN(TestPrintHelperMissing)
#include "tst_PrintHelperMissing.moc"
