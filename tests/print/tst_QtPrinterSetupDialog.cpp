// The printer set-up dialog over Qt's print dialog, answered by a call queued before it shows.

#include "drawing/PrintPage.h"
#include "platform/Errors.h"
#include "platform/Printer.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtJobSubmission.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"
#include "tests/print/SpoolerSupport.h"
#include "tests/support/FakePrinter.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs Answer on the set-up dialog once it shows, then returns what Execute returned. The dialog shows
// only once the server has answered a question asked off this thread, while this thread's events run:
// a timer looks for it without holding those events up.
bool ExecuteAnswering(const std::function<void(QDialog&)>& Answer, bool& Shown)
{
    Shown = false;
    QTimer Look;
    Look.setInterval(10);
    QObject::connect(&Look, &QTimer::timeout, [&] {
        auto* Dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        Look.stop();
        Shown = true;
        Answer(*Dialog);
    });
    Look.start();
    return Platform().MakePrinterSetupDialog(Printer())->Execute();
}

// A TCP port of Address that was free a moment ago (bound and let go again); 0 when none was found.
int FreeLoopbackPort(const char* Address)
{
    const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (Socket < 0)
        return 0;
    sockaddr_in Where{};
    Where.sin_family = AF_INET;
    ::inet_pton(AF_INET, Address, &Where.sin_addr);
    socklen_t Length = sizeof Where;
    int Port = 0;
    if (::bind(Socket, reinterpret_cast<sockaddr*>(&Where), sizeof Where) == 0 &&
        ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Where), &Length) == 0)
        Port = ntohs(Where.sin_port);
    ::close(Socket);
    return Port;
}

QAbstractButton* Button(QDialog& Dialog, QDialogButtonBox::StandardButton Which)
{
    for (auto* Buttons : Dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* Found = Buttons->button(Which))
            return Found;
    return nullptr;
}

} // namespace

class TestQtPrinterSetupDialog : public TQtCalendarTest
{
    Q_OBJECT

private:
    QString Skip;
    std::unique_ptr<TPrivateCupsd> Server;
    // The platform the program runs on, with the printing linked in and its error boxes captured.
    TPrintTestPlatform QtPlatform;
    std::unique_ptr<TPlatformGuard> Installed;

    void SetUp() override
    {
        if (!Skip.isEmpty())
            QSKIP(qPrintable(Skip));
        Installed = std::make_unique<TPlatformGuard>(QtPlatform);
    }

    void TearDown() override
    {
        ResetPrinter();
        Installed.reset();
    }

private slots:
    void initTestCase()
    {
        Skip = RealQueueUnavailable();
        if (!Skip.isEmpty())
            return;
        // A server of this test's own with two queues, so that a choice can be seen to stick.
        Server = std::make_unique<TPrivateCupsd>();
        QVERIFY2(Server->Started(), qPrintable(Server->Errors));
        UseCupsServer(Server->Socket);
        QVERIFY(!AddQueue("Second").isEmpty());
    }

    void cleanupTestCase()
    {
        UseCupsServer({});
        Server.reset();
    }

    // The platform knows the printer object it made as the Qt printer it is; it makes no dialog for another.
    void servesOnlyThePrinterObjectItsPlatformMade()
    {
        TFakePrinter Other;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, QtPlatform.MakePrinterSetupDialog(Other));
        TPrinter& Made = Printer();
        QCOMPARE(static_cast<TPrinter*>(&QtPlatform.QtPrinter(Made)), &Made);
        QVERIFY(QtPlatform.MakePrinterSetupDialog(Made) != nullptr);
    }

    void readsAsASetUpDialog()
    {
        QString Title;
        QString Ok;
        QString Cancel;
        QStringList PrintButtons;
        bool Shown = false;
        const bool Confirmed = ExecuteAnswering(
            [&](QDialog& Dialog) {
                Dialog.grab().save(ArtifactsDir() + "/printer-setup-dialog.png");
                Title = Dialog.windowTitle();
                Ok = Button(Dialog, QDialogButtonBox::Ok)->text();
                Cancel = Button(Dialog, QDialogButtonBox::Cancel)->text();
                for (auto* Any : Dialog.findChildren<QAbstractButton*>())
                    if (Any->isVisible() && Any->text().remove('&').compare("Print", Qt::CaseInsensitive) == 0)
                        PrintButtons.append(Any->objectName());
                Button(Dialog, QDialogButtonBox::Cancel)->click();
            },
            Shown);
        QVERIFY(Shown);
        QVERIFY(!Confirmed);
        QCOMPARE(Title, QString("Print Setup"));
        QCOMPARE(Ok, QString("OK"));
        QCOMPARE(Cancel, QString("Cancel"));
        QCOMPARE(PrintButtons, QStringList());
    }

    void choiceSticksOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("Confirm");
        QTest::addColumn<QString>("Selected");
        QTest::newRow("confirmed") << true << "Second";
        QTest::newRow("cancelled") << false << "CalendarPDF";
    }

    void choiceSticksOnlyWhenConfirmed()
    {
        QFETCH(bool, Confirm);
        QFETCH(QString, Selected);
        QCOMPARE(QtPlatform.QtPrinter(Printer()).Qt().printerName(), QString("CalendarPDF"));

        bool Shown = false;
        bool Picked = false;
        const bool Confirmed = ExecuteAnswering(
            [&](QDialog& Dialog) {
                if (auto* Printers = Dialog.findChild<QComboBox*>("printers")) {
                    const int Index = Printers->findText("Second");
                    Printers->setCurrentIndex(Index);
                    Picked = Index >= 0;
                }
                Button(Dialog, Confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            },
            Shown);
        QVERIFY(Shown);
        QVERIFY(Picked);
        QCOMPARE(Confirmed, Confirm);
        QCOMPARE(QtPlatform.QtPrinter(Printer()).Qt().printerName(), Selected);
        // A later showing starts from the printer the object holds.
        ExecuteAnswering(
            [&](QDialog& Dialog) {
                if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                    Picked = Printers->currentText() == Selected;
                Button(Dialog, QDialogButtonBox::Cancel)->click();
            },
            Shown);
        QVERIFY(Picked);
        QCOMPARE(QtPlatform.QtPrinter(Printer()).Qt().printerName(), Selected);
    }

    void goneWhileTheDialogIsOpenIsNamedOnPrinting_data()
    {
        QTest::addColumn<QString>("What");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("queue deleted") << "delete"
                                       << "The printer \"Third\" no longer exists.";
        QTest::newRow("server shut down") << "shut down"
                                          << "The print server of the printer \"Third\" is not running.";
    }

    // The printer chosen in the dialog goes away before OK is pressed: the page that follows names it.
    void goneWhileTheDialogIsOpenIsNamedOnPrinting()
    {
        QFETCH(QString, What);
        QFETCH(QString, Expected);
        TPrivateCupsd Own;
        QVERIFY2(Own.Started(), qPrintable(Own.Errors));
        UseCupsServer(Own.Socket);
        QVERIFY(!AddQueue("Third").isEmpty());
        ResetPrinter();
        QTemporaryDir Start;
        const std::string PictureFile = Start.filePath("kitten.bmp").toStdString();
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(PictureFile), "BMP"));
        const QStringList& Boxes = QtPlatform.ErrorBoxes;
        QtPlatform.ErrorBoxes.clear();

        bool Shown = false;
        QString Thrown;
        try {
            ExecuteAnswering(
                [&](QDialog& Dialog) {
                    if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                        Printers->setCurrentIndex(Printers->findText("Third"));
                    if (What == "delete")
                        RunCupsTool("lpadmin", {"-x", "Third"});
                    else
                        Own.Stop();
                    Button(Dialog, QDialogButtonBox::Ok)->click();
                },
                Shown);
            PrintCalendarPage(MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4), PictureFile, Printer(),
                              TQtPicture(QImage(8, 8, QImage::Format_RGB32)));
            QVERIFY(QTest::qWaitFor([] { return !Printer().Printing(); }, 60000));
        } catch (const TCalendarError& Error) {
            Thrown = Error.what();
        }
        ResetPrinter();
        UseCupsServer(Server->Socket);
        QVERIFY(Shown);
        QCOMPARE(Thrown.isEmpty() ? Boxes : QStringList{Thrown}, QStringList{Expected});
    }

    // The server stops before Print is pressed: before the dialog opens, the server is asked off this
    // thread, whose events keep running, and the question is given up at the bound with the message
    // naming the printer chosen before (none yet in a new program). No dialog opens.
    void silentServerBeforeTheDialogIsGivenUpWithTheWindowLive_data()
    {
        QTest::addColumn<bool>("ChosenBefore");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("new program") << false << "The print server did not answer.";
        QTest::newRow("printed before") << true << "The printer \"CalendarPDF\" did not answer.";
    }

    void silentServerBeforeTheDialogIsGivenUpWithTheWindowLive()
    {
        using namespace std::chrono_literals;
        QFETCH(bool, ChosenBefore);
        QFETCH(QString, Expected);
        TPrivateCupsd Own;
        QVERIFY2(Own.Started(), qPrintable(Own.Errors));
        UseCupsServer(Own.Socket);
        ResetPrinter();
        if (ChosenBefore)
            QtPlatform.QtPrinter(Printer()).Select();
        SpoolerAnswerBound = 4000ms;
        const auto Pid = static_cast<pid_t>(Own.Pid());
        QVERIFY(Pid > 0);
        QCOMPARE(::kill(Pid, SIGSTOP), 0);

        // The window's events: a tick every 50 ms, the longest pause between two of them kept.
        QElapsedTimer Clock;
        qint64 Last = 0;
        qint64 LongestPause = 0;
        QTimer Ticks;
        Ticks.setInterval(50);
        QObject::connect(&Ticks, &QTimer::timeout, [&] {
            LongestPause = std::max(LongestPause, Clock.elapsed() - Last);
            Last = Clock.elapsed();
        });
        bool Shown = false;
        QString Message;
        Clock.start();
        Ticks.start();
        try {
            ExecuteAnswering([](QDialog& Dialog) { Dialog.reject(); }, Shown);
        } catch (const TPrinterError& Error) {
            Message = Error.what();
        }
        const qint64 Elapsed = Clock.elapsed();
        Ticks.stop();
        ::kill(Pid, SIGCONT);
        SpoolerAnswerBound = 30000ms;
        UseCupsServer(Server->Socket);
        qInfo("given up after %lld ms with a bound of 4000 ms; the longest pause of the events %lld ms", Elapsed,
              LongestPause);
        QCOMPARE(Message, Expected);
        QVERIFY(!Shown);
        QVERIFY2(Elapsed >= 4000 && Elapsed < 4000 + 1000, qPrintable(QString("given up after %1 ms").arg(Elapsed)));
        QVERIFY2(LongestPause < 500, qPrintable(QString("the events paused for %1 ms").arg(LongestPause)));
    }

    // The printer chosen earlier failed before Print was pressed: the message names it, and how it failed,
    // at once, before the dialog opens. A printer that is gone is forgotten: the next showing offers the
    // system's default.
    void printerChosenEarlierThatFailedIsNamed_data()
    {
        QTest::addColumn<QString>("What");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("queue deleted") << "delete"
                                       << "The printer \"Third\" no longer exists.";
        QTest::newRow("server shut down") << "shut down"
                                          << "The print server of the printer \"Third\" is not running.";
        // A server elsewhere, named as it was given, with its port: a loopback address of its own that
        // nothing listens on refuses the connection as an absent machine's network would.
        QTest::newRow("remote server refusing") << "remote"
                                                << "The print server \"127.0.0.2:%1\" of the printer \"Third\" "
                                                   "cannot be reached.";
    }

    void printerChosenEarlierThatFailedIsNamed()
    {
        QFETCH(QString, What);
        QFETCH(QString, Expected);
        TPrivateCupsd Own;
        QVERIFY2(Own.Started(), qPrintable(Own.Errors));
        UseCupsServer(Own.Socket);
        QVERIFY(!AddQueue("Third").isEmpty());
        ResetPrinter();
        bool Shown = false;
        ExecuteAnswering(
            [](QDialog& Dialog) {
                if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                    Printers->setCurrentIndex(Printers->findText("Third"));
                Button(Dialog, QDialogButtonBox::Ok)->click();
            },
            Shown);
        QCOMPARE(QtPlatform.QtPrinter(Printer()).Qt().printerName(), QString("Third"));

        if (What == "delete") {
            QCOMPARE(RunCupsTool("lpadmin", {"-x", "Third"}), 0);
        } else if (What == "shut down") {
            Own.Stop();
        } else {
            // A port free a moment ago, on which nothing listens.
            const int Port = FreeLoopbackPort("127.0.0.2");
            QVERIFY(Port > 0);
            UseCupsServer(QString("127.0.0.2:%1").arg(Port));
            Expected = Expected.arg(Port);
        }
        QElapsedTimer Clock;
        Clock.start();
        QString Message;
        try {
            ExecuteAnswering([](QDialog& Dialog) { Dialog.reject(); }, Shown);
        } catch (const TPrinterError& Error) {
            Message = Error.what();
        }
        const qint64 Elapsed = Clock.elapsed();
        QCOMPARE(Message, Expected);
        QVERIFY(!Shown);
        QVERIFY2(Elapsed < 2000, qPrintable(QString("the message came after %1 ms").arg(Elapsed)));

        if (What == "delete") {
            QString Offered;
            ExecuteAnswering(
                [&](QDialog& Dialog) {
                    if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                        Offered = Printers->currentText();
                    Dialog.reject();
                },
                Shown);
            QVERIFY(Shown);
            QCOMPARE(Offered, QString("CalendarPDF"));
        }
        ResetPrinter();
        UseCupsServer(Server->Socket);
    }

    // Confirming asks the server about the chosen printer; a server that stopped answering is given up
    // after the bound, and the choice is not taken.
    void stoppedServerIsGivenUpOnConfirming()
    {
        using namespace std::chrono_literals;
        SpoolerAnswerBound = 4000ms;
        const auto Pid = static_cast<pid_t>(Server->Pid());
        QVERIFY(Pid > 0);
        QElapsedTimer Clock;
        bool Shown = false;
        QString Message;
        try {
            ExecuteAnswering(
                [&](QDialog& Dialog) {
                    if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                        Printers->setCurrentIndex(Printers->findText("Second"));
                    ::kill(Pid, SIGSTOP);
                    Clock.start();
                    Button(Dialog, QDialogButtonBox::Ok)->click();
                },
                Shown);
        } catch (const TPrinterError& Error) {
            Message = Error.what();
        }
        const qint64 Elapsed = Clock.elapsed();
        ::kill(Pid, SIGCONT);
        qInfo("given up after %lld ms with a bound of 4000 ms", Elapsed);
        SpoolerAnswerBound = 30000ms;
        QVERIFY(Shown);
        QCOMPARE(Message, QString("The printer \"Second\" did not answer."));
        // libcups' own steps after the last silent wait add a few seconds past the bound.
        QVERIFY2(Elapsed >= 4000 && Elapsed < 4000 + 5000, qPrintable(QString("given up after %1 ms").arg(Elapsed)));
        QCOMPARE(QtPlatform.QtPrinter(Printer()).Qt().printerName(), QString("CalendarPDF"));
    }
};

QTEST_MAIN(TestQtPrinterSetupDialog)
#include "tst_QtPrinterSetupDialog.moc"
