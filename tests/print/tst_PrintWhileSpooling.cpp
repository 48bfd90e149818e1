// The Print command while the spooler is slow to take the page, on a private cupsd: the window stays
// live, a second Print is refused while the first job is handed over, and a server that stops answering
// is given up after the bound with nothing of the job left queued.

#include "platform/qt/QtJobSubmission.h"
#include "platform/qt/QtPrinter.h"
#include "tests/print/SpoolerSupport.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/types.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A picture of noise, which compresses badly: the page's file is some megabytes, so handing it over
// takes many writes.
QImage LargePicture()
{
    QImage Picture(2400, 1600, QImage::Format_RGB32);
    QRandomGenerator Noise(13);
    for (int Y = 0; Y < Picture.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
        for (int X = 0; X < Picture.width(); ++X)
            Line[X] = 0xff000000u | (Noise.generate() & 0xffffffu);
    }
    return Picture;
}

} // namespace

class TestPrintWhileSpooling : public TQtCalendarTest
{
    Q_OBJECT

private:
    QString Skip;
    std::unique_ptr<TWindowsState> State;
    std::unique_ptr<TPrivateCupsd> Server;
    qint64 ServerPid = 0;
    TQtPrinter* QtMade = nullptr; // the printer object the maker made last; the printer slot owns it

    // The program's window over a server of this test's own, the large picture shown, the set-up dialog
    // confirmed Answers times.
    void StartProgram(int Answers)
    {
        Server = std::make_unique<TPrivateCupsd>();
        QVERIFY2(Server->Started(), qPrintable(Server->Errors));
        ServerPid = Server->Pid();
        QVERIFY(ServerPid > 0);
        UseCupsServer(Server->Socket);
        State = std::make_unique<TWindowsState>();
        State->Dir.Write("hols2024.txt", "01/01\n");
        State->Platform.PrinterMaker = [this] {
            std::unique_ptr<TQtPrinter> Made = MakeQtPrinter(ShowErrorBox);
            QtMade = Made.get();
            return Made;
        };
        for (int I = 0; I < Answers; ++I)
            State->SetupDialog->Answer(true);
        State->Start();
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(Form1->PictureFile()), "BMP"));
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
    }

    // The printer object, made now if it is not yet, as the Qt printer object the maker above made.
    TQtPrinter& MadePrinter()
    {
        const TPrinter& Current = Printer();
        if (&Current != QtMade)
            qFatal("the printer object is not the one the test made");
        return *QtMade;
    }

    void Signal(int Number) { QCOMPARE(::kill(static_cast<pid_t>(ServerPid), Number), 0); }

    // A4 pressed: the notice window opens, is answered with Return, and closes again.
    void NoticeOpensOnA4()
    {
        int Showings = 0;
        WhenModalShown([&](QWidget* Notice) {
            ++Showings;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Notice, Qt::Key_Return);
        });
        QTest::mouseClick(Control(Form1, "A4Btn"), Qt::LeftButton);
        QCOMPARE(Showings, 1);
        QVERIFY(!Form3->isVisible());
    }

    // Waits until the job on the server is completed and its PDF is whole.
    void ExpectLanded(int Job)
    {
        QVERIFY(Job > 0);
        const QString Pdf = WaitForCapturedJob(Job);
        QVERIFY2(!Pdf.isEmpty(), "the queue captured no file for the job");
        QCOMPARE(PdfPageCount(Pdf), 1);
    }

    void SetUp() override
    {
        if (!Skip.isEmpty())
            QSKIP(qPrintable(Skip));
        SpoolerAnswerBound = 4000ms;
    }

    void TearDown() override
    {
        if (QtMade && PrinterIfMade() == QtMade)
            QtMade->SetStepHook(nullptr);
        if (ServerPid > 0)
            ::kill(static_cast<pid_t>(ServerPid), SIGCONT);
        State.reset();
        UseCupsServer({});
        Server.reset();
        ServerPid = 0;
        QtMade = nullptr;
        SpoolerAnswerBound = 30000ms;
    }

private slots:
    void initTestCase() { Skip = RealQueueUnavailable(); }

    void stoppedServerIsGivenUpWithNothingQueued_data()
    {
        QTest::addColumn<QString>("Step");
        QTest::newRow("stopped as the job starts") << "";
        QTest::newRow("stopped before the job is made") << "create";
        QTest::newRow("stopped while the file goes") << "document";
    }

    void stoppedServerIsGivenUpWithNothingQueued()
    {
        QFETCH(QString, Step);
        StartProgram(2);
        std::atomic<bool> Stopped{false};
        if (!Step.isEmpty()) {
            MadePrinter().SetStepHook([&, Pid = ServerPid](const std::string& Now) {
                if (QString::fromStdString(Now) == Step) {
                    ::kill(static_cast<pid_t>(Pid), SIGSTOP);
                    Stopped = true;
                }
            });
        }

        QElapsedTimer Clock;
        Clock.start();
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        if (Step.isEmpty()) {
            Signal(SIGSTOP);
            Stopped = true;
        }
        QVERIFY(Printer().Printing());
        QTRY_VERIFY_WITH_TIMEOUT(Stopped.load(), 10000);

        // The window goes on taking input while the job waits on the silent server.
        NoticeOpensOnA4();
        QVERIFY(Printer().Printing());
        QCOMPARE(State->Errors, QStringList());

        const QString Expected = "Calendar: The printer \"CalendarPDF\" did not answer.";
        QTRY_COMPARE_WITH_TIMEOUT(State->Errors, QStringList{Expected}, 20000);
        const qint64 Elapsed = Clock.elapsed();
        qInfo("given up after %lld ms with a bound of 4000 ms", Elapsed);
        // Past the bound, libcups' own steps after the last silent wait (a fixed one-second wait for the
        // server's go-ahead among them) add a few seconds.
        QVERIFY2(Elapsed >= 4000 && Elapsed < 4000 + 5000, qPrintable(QString("given up after %1 ms").arg(Elapsed)));
        QVERIFY(!Printer().Printing());

        // Once the server answers again, nothing of the job is left on it, and the next Print lands.
        MadePrinter().SetStepHook(nullptr);
        Signal(SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(QueueIdle("CalendarPDF"), 15000);
        // The server may read the abandoned request late; the sweep after it must catch that too.
        QTest::qWait(3000);
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF"), QStringList());

        const QList<int> Before = JobIds();
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Printer().Printing(), 20000);
        QCOMPARE(State->Errors, QStringList{Expected});
        ExpectLanded(NewJob(Before));
    }

    // The server killed while the file goes: named as gone, not as an errno text.
    void serverKilledDuringTheJobIsNamed()
    {
        StartProgram(1);
        MadePrinter().SetStepHook([Pid = ServerPid](const std::string& Now) {
            if (Now == "document") {
                ::kill(static_cast<pid_t>(Pid), SIGKILL);
                for (int I = 0; I < 100 && ::kill(static_cast<pid_t>(Pid), 0) == 0; ++I)
                    std::this_thread::sleep_for(20ms);
            }
        });
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Printer().Printing(), 20000);
        QCOMPARE(State->Errors,
                 QStringList{"Calendar: The print server of the printer \"CalendarPDF\" went away during the job."});
        ServerPid = 0;
    }

    void printDuringAHandOverIsRefusedAndTheFirstJobLands()
    {
        StartProgram(2);
        const QList<int> Before = JobIds();
        // The server stops while the file goes, so the hand-over lasts until it is let go on.
        std::atomic<bool> Stopped{false};
        MadePrinter().SetStepHook([&, Pid = ServerPid](const std::string& Now) {
            if (Now == "document" && !Stopped.exchange(true))
                ::kill(static_cast<pid_t>(Pid), SIGSTOP);
        });
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Stopped.load(), 10000);
        QVERIFY(Printer().Printing());

        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QCOMPARE(State->SetupDialog->Runs, 2);
        QCOMPARE(State->Errors, QStringList{"Calendar: Printing in progress"});

        Signal(SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(!Printer().Printing(), 20000);
        QCOMPARE(State->Errors, QStringList{"Calendar: Printing in progress"});
        ExpectLanded(NewJob(Before));
    }

    // Exit while the file goes: the hand-over is finished, the job lands, and the windows' end (the
    // program's) comes once it has.
    void exitDuringAHandOverFinishesTheJob()
    {
        StartProgram(1);
        const QList<int> Before = JobIds();
        std::atomic<bool> Going{false};
        MadePrinter().SetStepHook([&](const std::string& Now) {
            if (Now == "document") {
                Going = true;
                std::this_thread::sleep_for(1500ms);
            }
        });
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Going.load(), 10000);
        QTest::mouseClick(Control(Form1, "ExitButton"), Qt::LeftButton);
        QVERIFY(!Form1->isVisible());
        QElapsedTimer Clock;
        Clock.start();
        State.reset();
        QVERIFY2(Clock.elapsed() < 10000, qPrintable(QString("the end took %1 ms").arg(Clock.elapsed())));
        QCOMPARE(State, nullptr);
        // The job exists once the server has its whole request.
        QTRY_COMPARE_WITH_TIMEOUT(JobIds().size(), Before.size() + 1, 10000);
        ExpectLanded(NewJob(Before));
    }

    // Exit while the server is stopped: the program ends without waiting out the bound.
    void exitWithAStoppedServerEnds()
    {
        StartProgram(1);
        MadePrinter().SetStepHook([Pid = ServerPid](const std::string& Now) {
            if (Now == "document")
                ::kill(static_cast<pid_t>(Pid), SIGSTOP);
        });
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QTest::mouseClick(Control(Form1, "ExitButton"), Qt::LeftButton);
        QElapsedTimer Clock;
        Clock.start();
        State.reset();
        const qint64 Elapsed = Clock.elapsed();
        qInfo("the end took %lld ms with a bound of 4000 ms", Elapsed);
        QVERIFY2(Elapsed < 4000, qPrintable(QString("the end took %1 ms").arg(Elapsed)));
    }
};

QTEST_MAIN(TestPrintWhileSpooling)
#include "tst_PrintWhileSpooling.moc"
