// The print helper's printer set-up dialog over Qt's print dialog, in this process, answered by a timer
// that looks for it once it shows; and the helper's question to the server before the dialog.

#include "drawing/PrintPage.h"
#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtHandOver.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"
#include "tests/print/SpoolerSupport.h"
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
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs Answer on the set-up dialog of Target once it shows (placed by Placement), then returns what
// Execute returned: a timer looks for it while the dialog's own loop runs.
bool ExecuteAnswering(TQtPrinter& Target, const std::function<void(QDialog&)>& Answer, bool& Shown,
                      TDialogPlacement Placement = {})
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
    return TQtPrinterSetupDialog(Target, Placement).Execute();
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
    std::unique_ptr<TCupsServerGuard> Using;
    // The platform the program runs on, for its bitmap reader.
    TPrintTestPlatform QtPlatform;
    std::unique_ptr<TPlatformGuard> Installed;
    // The helper's printer object, a new one for each test.
    std::unique_ptr<TQtPrinter> Target;

    bool ExecuteAnswering(const std::function<void(QDialog&)>& Answer, bool& Shown, TDialogPlacement Placement = {})
    {
        return ::ExecuteAnswering(*Target, Answer, Shown, Placement);
    }

    void SetUp() override
    {
        if (!Skip.isEmpty())
            QSKIP(qPrintable(Skip));
        Installed = std::make_unique<TPlatformGuard>(QtPlatform);
        Target = std::make_unique<TQtPrinter>();
    }

    void TearDown() override
    {
        Target.reset();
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
        Using = std::make_unique<TCupsServerGuard>(Server->Socket);
        QVERIFY(!AddQueue("Second").isEmpty());
    }

    void cleanupTestCase()
    {
        Using.reset();
        Server.reset();
    }

    // Over the main window's frame, the dialog stands in its middle.
    void standsInTheMiddleOfTheMainWindow()
    {
        const QRect Frame(200, 150, 648, 770);
        QPoint Centre;
        bool Shown = false;
        ExecuteAnswering(
            [&](QDialog& Dialog) {
                Centre = Dialog.frameGeometry().center();
                Dialog.reject();
            },
            Shown, {0, Frame});
        QVERIFY(Shown);
        QVERIFY2((Centre - Frame.center()).manhattanLength() <= 2,
                 qPrintable(QString("the dialog's middle is at %1, %2").arg(Centre.x()).arg(Centre.y())));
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
        QCOMPARE(Target->Qt().printerName(), QString("CalendarPDF"));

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
        QCOMPARE(Target->Qt().printerName(), Selected);
        // A later showing starts from the printer the object holds.
        ExecuteAnswering(
            [&](QDialog& Dialog) {
                if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                    Picked = Printers->currentText() == Selected;
                Button(Dialog, QDialogButtonBox::Cancel)->click();
            },
            Shown);
        QVERIFY(Picked);
        QCOMPARE(Target->Qt().printerName(), Selected);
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
        const TCupsServerGuard OnOwn(Own.Socket);
        QVERIFY(!AddQueue("Third").isEmpty());
        TQtPrinter Printer;
        QTemporaryDir Start;
        const std::string PictureFile = Start.filePath("kitten.bmp").toStdString();
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(PictureFile), "BMP"));

        bool Shown = false;
        QString Thrown;
        try {
            ::ExecuteAnswering(
                Printer,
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
            PrintCalendarPage(MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4), PictureFile, Printer,
                              TQtPicture(QImage(8, 8, QImage::Format_RGB32)));
        } catch (const TCalendarError& Error) {
            Thrown = Error.what();
        }
        QVERIFY(Shown);
        QCOMPARE(Thrown, Expected);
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
        std::optional<TCupsServerGuard> OnOwn(std::in_place, Own.Socket);
        QVERIFY(!AddQueue("Third").isEmpty());
        TQtPrinter Printer;
        bool Shown = false;
        ::ExecuteAnswering(
            Printer,
            [](QDialog& Dialog) {
                if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                    Printers->setCurrentIndex(Printers->findText("Third"));
                Button(Dialog, QDialogButtonBox::Ok)->click();
            },
            Shown);
        QCOMPARE(Printer.Qt().printerName(), QString("Third"));

        if (What == "delete") {
            QCOMPARE(RunCupsTool("lpadmin", {"-x", "Third"}), 0);
        } else if (What == "shut down") {
            Own.Stop();
        } else {
            // A port free a moment ago, on which nothing listens.
            const int Port = FreeLoopbackPort("127.0.0.2");
            QVERIFY(Port > 0);
            OnOwn.emplace(QString("127.0.0.2:%1").arg(Port));
            Expected = Expected.arg(Port);
        }
        // The helper asks the server about the printer chosen before it shows the dialog.
        QElapsedTimer Clock;
        Clock.start();
        QString Message;
        TPrinterCause Cause{};
        try {
            AskForPrinter(CurrentPrintServer(), Printer.Chosen());
        } catch (const TPrinterError& Error) {
            Message = Error.what();
            Cause = Error.Cause();
        }
        const qint64 Elapsed = Clock.elapsed();
        QCOMPARE(Message, Expected);
        QVERIFY2(Elapsed < 2000, qPrintable(QString("the message came after %1 ms").arg(Elapsed)));

        if (What == "delete") {
            // The helper forgets a printer that is gone: the next showing offers the system's default.
            QCOMPARE(Cause, TPrinterCause::NoSuchPrinter);
            Printer.Forget();
            QString Offered;
            ::ExecuteAnswering(
                Printer,
                [&](QDialog& Dialog) {
                    if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
                        Offered = Printers->currentText();
                    Dialog.reject();
                },
                Shown);
            QVERIFY(Shown);
            QCOMPARE(Offered, QString("CalendarPDF"));
        }
    }
};

QTEST_MAIN(TestQtPrinterSetupDialog)
#include "tst_QtPrinterSetupDialog.moc"
