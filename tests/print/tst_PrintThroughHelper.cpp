// The main window printing through its print helper, with a proxy of the tests' own (FaultProxy) between
// the helper and a private cupsd that falls silent where a test tells it: at each connection a Print
// makes, at a byte inside the page, or after the whole page with the server's answer dropped. Whatever
// falls silent, the window's event loop goes on, the error names what did not answer once the helper has
// been silent for the bound, nothing stays queued, and the next Print prints.
//
// The helper beside this program answers its set-up dialog itself (DialogAnswers.cpp), and the bound is
// shortened to BoundMs through CALENDAR_PRINT_SILENCE_MS; the program's own is 30 s.

#include "platform/Platform.h"
#include "platform/qt/QtCanvas.h"
#include "tests/print/SpoolerSupport.h"
#include "tests/support/QtAtSpi.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "windows/CalendarUnit.h"
#include "windows/CalendarUnit2.h"
#include "windows/CalendarUnit3.h"
#include "windows/EndOnSignal.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Long enough that a helper slowed by a busy machine (the test command builds beside these tests) is not
// taken for a silent one, short enough that each entry stays well inside its time.
constexpr int BoundMs = 6000;
// How long a page may take to be made before it travels; the bound itself is timed from the fault.
constexpr int MakingMs = 20000;

// A picture of noise, which compresses badly: the page is some megabytes, so the hand-over takes many
// writes and a byte deep inside it is well inside the page.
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

// The processes whose parent is this one and whose name begins with Name.
QList<int> ChildrenNamed(const QString& Name)
{
    QList<int> Found;
    const QString Self = QString::number(::getpid());
    for (const QString& Entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile Status("/proc/" + Entry + "/status");
        if (!Status.open(QIODevice::ReadOnly))
            continue;
        const QStringList Lines = QString::fromUtf8(Status.readAll()).split('\n');
        const bool Named = !Lines.isEmpty() && Lines[0].section('\t', 1).startsWith(Name.left(15));
        const bool Ours = Lines.filter(QRegularExpression("^PPid:\\s+" + Self + "$")).size() == 1;
        const bool Zombie = !Lines.filter(QRegularExpression("^State:\\s+Z")).isEmpty();
        if (Named && Ours && !Zombie)
            Found << Entry.toInt();
    }
    return Found;
}

// The proxy, started on Socket; Port is 0 when it did not start. Started with posix_spawn, not QProcess,
// whose clone() the thread sanitizer's runtime does not follow.
class TFaultProxy
{
public:
    explicit TFaultProxy(const QString& Socket, const QByteArray& Address = "127.0.0.1")
    {
        int In[2] = {-1, -1};
        int Out[2] = {-1, -1};
        if (::pipe2(In, O_CLOEXEC) != 0 || ::pipe2(Out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, In[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
        QByteArray Program = FAULT_PROXY;
        QByteArray Path = Socket.toLocal8Bit();
        QByteArray Listen = Address;
        char* Arguments[] = {Program.data(), Path.data(), Listen.data(), nullptr};
        const int Error = posix_spawn(&Pid, Program.constData(), &Actions, nullptr, Arguments, environ);
        posix_spawn_file_actions_destroy(&Actions);
        ::close(In[0]);
        ::close(Out[1]);
        ToProxy = In[1];
        FromProxy = Out[0];
        if (Error != 0) {
            Pid = 0;
            return;
        }
        Port = ReadLine().toInt();
    }
    ~TFaultProxy()
    {
        // The proxy ends when its input does.
        if (ToProxy >= 0)
            ::close(ToProxy);
        if (FromProxy >= 0)
            ::close(FromProxy);
        if (Pid > 0) {
            int Status = 0;
            for (int Waited = 0; Waited < 200 && ::waitpid(Pid, &Status, WNOHANG) == 0; ++Waited)
                ::usleep(10000);
            if (::waitpid(Pid, &Status, WNOHANG) == 0) {
                ::kill(Pid, SIGKILL);
                ::waitpid(Pid, &Status, 0);
            }
        }
    }
    TFaultProxy(const TFaultProxy&) = delete;
    TFaultProxy& operator=(const TFaultProxy&) = delete;

    // Sends one command and returns its answer.
    QString Say(const QString& Command)
    {
        const QByteArray Line = (Command + "\n").toUtf8();
        if (::write(ToProxy, Line.constData(), static_cast<std::size_t>(Line.size())) != Line.size())
            return {};
        return ReadLine();
    }

    int Port = 0;

private:
    // One line of the proxy's output, waited for five seconds at most.
    QString ReadLine()
    {
        QByteArray Line;
        char Byte = 0;
        pollfd Ready{FromProxy, POLLIN, 0};
        while (::poll(&Ready, 1, 5000) > 0 && ::read(FromProxy, &Byte, 1) == 1 && Byte != '\n')
            Line.append(Byte);
        return QString::fromUtf8(Line).trimmed();
    }

    pid_t Pid = 0;
    int ToProxy = -1;
    int FromProxy = -1;
};

// Counts the events of Type that Watched receives, for the counter's lifetime.
class TEventCounter : public QObject
{
public:
    TEventCounter(QObject& Watched, QEvent::Type Counted, int& Count) : Type(Counted), Seen(Count)
    {
        Watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == Type)
            ++Seen;
        return false;
    }

private:
    QEvent::Type Type;
    int& Seen;
};

// What this process writes to standard error while the capture lasts.
class TStandardErrorCapture
{
public:
    TStandardErrorCapture()
    {
        std::fflush(stderr);
        Saved = ::dup(STDERR_FILENO);
        File.open();
        ::dup2(File.handle(), STDERR_FILENO);
    }
    ~TStandardErrorCapture()
    {
        std::fflush(stderr);
        ::dup2(Saved, STDERR_FILENO);
        ::close(Saved);
    }
    TStandardErrorCapture(const TStandardErrorCapture&) = delete;
    TStandardErrorCapture& operator=(const TStandardErrorCapture&) = delete;

    QString Text() const
    {
        std::fflush(stderr);
        QFile Written(File.fileName());
        return Written.open(QIODevice::ReadOnly) ? QString::fromUtf8(Written.readAll()) : QString();
    }

private:
    QTemporaryFile File;
    int Saved = -1;
};

// The longest pause of this thread's event loop while it runs, from Start on.
class TPauseMeter : public QObject
{
public:
    TPauseMeter()
    {
        connect(&Tick, &QTimer::timeout, this, [this] { Longest = std::max(Longest, Clock.restart()); });
        Tick.setTimerType(Qt::PreciseTimer);
    }
    void Start()
    {
        Longest = 0;
        Clock.start();
        Tick.start(10);
    }
    qint64 Longest = 0;

private:
    QTimer Tick;
    QElapsedTimer Clock;
};

} // namespace

class TestPrintThroughHelper : public TQtCalendarTest
{
    Q_OBJECT

private:
    QString Skip;
    std::unique_ptr<TEnvironmentGuard> Bound;
    // The answer the helper gives its set-up dialog (DialogAnswers.cpp).
    std::unique_ptr<QTemporaryDir> AnswerFolder;
    std::unique_ptr<TEnvironmentGuard> AnswersFile;

    void WriteAnswer(const QByteArray& Line)
    {
        QFile File(AnswerFolder->filePath("answers"));
        QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Line + "\n");
    }
    // For each test: a server, the proxy in front of it, the folder the helper's temporary files go to,
    // the platform with the three windows over it.
    std::unique_ptr<TPrivateCupsd> Server;
    std::unique_ptr<TFaultProxy> Proxy;
    std::unique_ptr<TCupsServerGuard> Using;
    std::unique_ptr<QTemporaryDir> Temporary;
    std::unique_ptr<TEnvironmentGuard> HelperTemporary;
    std::unique_ptr<QTemporaryDir> Start;
    std::unique_ptr<TPrintTestPlatform> QtPlatform;
    std::unique_ptr<TPlatformGuard> Installed;
    std::unique_ptr<TForm1> Main;
    std::unique_ptr<TForm2> Year;
    std::unique_ptr<TForm3> Notice;
    TPauseMeter Pauses;

    void SetUp() override
    {
        if (!Skip.isEmpty())
            QSKIP(qPrintable(Skip));
        Server = std::make_unique<TPrivateCupsd>();
        QVERIFY2(Server->Started(), qPrintable(Server->Errors));
        Proxy = std::make_unique<TFaultProxy>(Server->Socket);
        QVERIFY(Proxy->Port > 0);
        // This process asks the server itself; the helper goes through the proxy.
        Using = std::make_unique<TCupsServerGuard>(Server->Socket, QString("127.0.0.1:%1").arg(Proxy->Port));
        Start = std::make_unique<QTemporaryDir>();
        Temporary = std::make_unique<QTemporaryDir>();
        HelperTemporary = std::make_unique<TEnvironmentGuard>("TMPDIR", Temporary->path().toLocal8Bit());
        QFile Holidays(Start->filePath(QString("hols%1.txt").arg(QDate::currentDate().year())));
        QVERIFY(Holidays.open(QIODevice::WriteOnly));
        Holidays.write("01/01\n");
        Holidays.close();
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(Start->filePath("kitten.bmp"), "BMP"));
        QtPlatform = std::make_unique<TPrintTestPlatform>();
        QtPlatform->Directory = Start->path().toStdString();
        Installed = std::make_unique<TPlatformGuard>(*QtPlatform);
        Main = std::make_unique<TForm1>();
        Year = std::make_unique<TForm2>();
        Notice = std::make_unique<TForm3>();
        Main->show();
        WriteAnswer("ok");
    }

    void TearDown() override
    {
        Notice.reset();
        Year.reset();
        Main.reset();
        Installed.reset();
        // The platform's end is the helper's.
        QtPlatform.reset();
        QVERIFY(ChildrenNamed(CALENDAR_PRINT_HELPER_NAME).isEmpty());
        if (Temporary)
            QCOMPARE(QDir(Temporary->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        HelperTemporary.reset();
        Temporary.reset();
        Start.reset();
        Using.reset();
        Proxy.reset();
        Server.reset();
    }

    QStringList& Errors() { return QtPlatform->ErrorBoxes; }

    // Waits for the Count-th error box after a fault set on Through, and checks that it came within the
    // bound and five seconds of the fault itself (a busy machine may take its time to make the page first).
    void AwaitErrorAfterFault(TFaultProxy& Through, int Count = 1)
    {
        QVERIFY(QTest::qWaitFor([&] { return Errors().size() >= Count; }, BoundMs + 5000 + MakingMs));
        const qint64 SinceFault = Through.Say("since").toLongLong();
        QVERIFY2(SinceFault >= 0 && SinceFault <= BoundMs + 5000,
                 qPrintable(QString("the error came %1 ms after the fault").arg(SinceFault)));
    }

    void Print() { QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton); }

    // Prints a page, which must land; returns the connections the Print made.
    int PrintsAPage()
    {
        const QList<int> Before = JobIds();
        Errors().clear();
        Proxy->Say("pass");
        Print();
        int Job = 0;
        const bool Ended = QTest::qWaitFor(
            [&] { return !Errors().isEmpty() || (JobIds().size() > Before.size() && (Job = NewJob(Before)) > 0); },
            20000);
        [&] {
            QVERIFY2(Ended, "the Print neither printed nor failed");
            QCOMPARE(Errors().join(QLatin1Char('\n')), QString());
            QVERIFY2(Job > 0, "no job reached the server");
            QVERIFY2(!WaitForCapturedJob(Job).isEmpty(), "the queue captured no file for the job");
            // The server may finish the job before the helper hears that it released it.
            QVERIFY(QTest::qWaitFor([&] { return !QtPlatform->PrintUnderWay(); }, 5000));
        }();
        return Proxy->Say("count").toInt();
    }

    // Prints while the proxy does what Fault says, and checks what follows: the error within the bound
    // and five seconds, the event loop never held up, nothing queued, and a next Print that prints.
    void SilentPrint(const QString& Fault, const QStringList& Expected)
    {
        Errors().clear();
        QCOMPARE(Proxy->Say(Fault), QString("ok"));
        QElapsedTimer Clock;
        Clock.start();
        Pauses.Start();
        Print();
        AwaitErrorAfterFault(*Proxy);
        const qint64 Elapsed = Clock.elapsed();
        const qint64 Longest = Pauses.Longest;
        qInfo("%s: the error after %lld ms, the event loop's longest pause %lld ms", qPrintable(Fault), Elapsed,
              Longest);
        QCOMPARE(Errors(), Expected);
        QVERIFY2(Longest <= 200, qPrintable(QString("the event loop paused for %1 ms").arg(Longest)));
        // The helper was ended, and left nothing behind.
        QTRY_VERIFY_WITH_TIMEOUT(ChildrenNamed(CALENDAR_PRINT_HELPER_NAME).isEmpty(), 2000);
        QCOMPARE(QDir(Temporary->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // The next Print withdraws whatever the lost one left, and prints: its page is the only one.
        PrintsAPage();
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF").size(), 1);
    }

private slots:
    void initTestCase()
    {
        Skip = RealQueueUnavailable();
        Bound = std::make_unique<TEnvironmentGuard>("CALENDAR_PRINT_SILENCE_MS", QByteArray::number(BoundMs));
        AnswerFolder = std::make_unique<QTemporaryDir>();
        AnswersFile = std::make_unique<TEnvironmentGuard>("CALENDAR_TEST_DIALOG_ANSWERS",
                                                          AnswerFolder->filePath("answers").toLocal8Bit());
    }

    void cleanupTestCase()
    {
        AnswersFile.reset();
        AnswerFolder.reset();
        Bound.reset();
    }

    // A first Print makes no more connections than silentFromConnection has rows.
    void connectionsOfAPrint()
    {
        const int Made = PrintsAPage();
        qInfo("a first Print made %d connections", Made);
        QVERIFY(Made >= 2);
        QVERIFY2(Made <= SILENT_ROWS, qPrintable(QString("a first Print made %1 connections; register as many rows "
                                                         "of silentFromConnection")
                                                     .arg(Made)));
    }

    void silentFromConnection_data()
    {
        QTest::addColumn<int>("K");
        for (int K = 1; K <= SILENT_ROWS; ++K)
            QTest::addRow("K%d", K) << K;
    }

    // Silent from the K-th connection of a first Print on, for each K: whatever asks the server waits,
    // and the helper is ended after the bound. Before the server has named the printer the message names
    // the server; after, the printer.
    void silentFromConnection()
    {
        QFETCH(int, K);
        const QString Fault = QString("silent-from %1").arg(K);
        Errors().clear();
        QCOMPARE(Proxy->Say(Fault), QString("ok"));
        QElapsedTimer Clock;
        Clock.start();
        Pauses.Start();
        Print();
        AwaitErrorAfterFault(*Proxy);
        const qint64 Elapsed = Clock.elapsed();
        qInfo("K=%d: the error after %lld ms, the event loop's longest pause %lld ms", K, Elapsed, Pauses.Longest);
        const QStringList Either{"The print server did not answer.", "The printer \"CalendarPDF\" did not answer."};
        QCOMPARE(Errors().size(), 1);
        QVERIFY2(Either.contains(Errors()[0]), qPrintable(Errors()[0]));
        if (K == 1)
            QCOMPARE(Errors()[0], Either[0]);
        QVERIFY2(Pauses.Longest <= 200, qPrintable(QString("the event loop paused for %1 ms").arg(Pauses.Longest)));
        QTRY_VERIFY_WITH_TIMEOUT(ChildrenNamed(CALENDAR_PRINT_HELPER_NAME).isEmpty(), 2000);
        QCOMPARE(QDir(Temporary->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        PrintsAPage();
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF").size(), 1);
    }

    // The printer chosen in the dialog stays chosen: a later Print whose dialog is cancelled (another
    // printer picked first) prints on it, from the same helper and from a new one alike.
    void cancelPrintsOnThePrinterChosenBefore()
    {
        QVERIFY(!AddQueue("Second", {"-o", "PageSize=A4"}).isEmpty());
        WriteAnswer("ok Second");
        PrintsAPage();
        QCOMPARE(CapturedFiles("Second").size(), 1);
        WriteAnswer("cancel CalendarPDF");
        PrintsAPage();
        QCOMPARE(CapturedFiles("Second").size(), 2);
        // The helper is ended by the bound; the next one is told the printer chosen.
        QCOMPARE(Proxy->Say("silent-from 1"), QString("ok"));
        Print();
        AwaitErrorAfterFault(*Proxy);
        QCOMPARE(Errors(), QStringList{"The printer \"Second\" did not answer."});
        PrintsAPage();
        QCOMPARE(CapturedFiles("Second").size(), 3);
        QCOMPARE(CapturedFiles("CalendarPDF"), QStringList());
    }

    // The helper killed in the middle of a Print (a crash would end it the same way): the window says how
    // it ended, removes what it left, and the next Print starts a new one.
    void helperKilledDuringAPrintIsNamed()
    {
        WriteAnswer("wait");
        Print();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(AnswerFolder->filePath("answers.shown")); }, 10000));
        const QList<int> Helpers = ChildrenNamed(CALENDAR_PRINT_HELPER_NAME);
        QCOMPARE(Helpers.size(), 1);
        QCOMPARE(::kill(Helpers[0], SIGKILL), 0);
        QVERIFY(QTest::qWaitFor([&] { return !Errors().isEmpty(); }, 5000));
        QCOMPARE(Errors(),
                 QStringList{"The print helper ended before the page was printed: killed by signal 9 (Killed)"});
        QCOMPARE(QDir(Temporary->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        WriteAnswer("ok");
        PrintsAPage();
        QCOMPARE(CapturedFiles("CalendarPDF").size(), 1);
    }

    // A server given by address and port, as one elsewhere is, is named with both when it falls silent.
    void silentRemoteServerIsNamedWithItsPort()
    {
        TFaultProxy Remote(Server->Socket, "127.0.0.2");
        QVERIFY(Remote.Port > 0);
        const TCupsServerGuard Through(Server->Socket, QString("127.0.0.2:%1").arg(Remote.Port));
        QCOMPARE(Remote.Say("silent-from 1"), QString("ok"));
        Print();
        AwaitErrorAfterFault(Remote);
        QCOMPARE(Errors(), QStringList{QString("The print server \"127.0.0.2:%1\" did not answer.").arg(Remote.Port)});
        Remote.Say("pass");
        PrintsAPage();
        QVERIFY(QueueIdle("CalendarPDF"));
    }

    // Silent at a byte deep inside the page: the request cut short never becomes a job.
    void silentInsideThePage()
    {
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
        SilentPrint("silent-at 400000", {"The printer \"CalendarPDF\" did not answer."});
    }

    // The server's connection closes inside the page, as a server that ends closes it: named at once as
    // gone, not as the system's words for a closed connection; nothing becomes a job.
    void serverGoneInsideThePageIsNamed()
    {
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
        QCOMPARE(Proxy->Say("close-at 400000"), QString("ok"));
        Pauses.Start();
        Print();
        AwaitErrorAfterFault(*Proxy);
        QCOMPARE(Errors(), QStringList{"The print server of the printer \"CalendarPDF\" went away during the job."});
        QVERIFY2(Pauses.Longest <= 200, qPrintable(QString("the event loop paused for %1 ms").arg(Pauses.Longest)));
        // Whatever job the server had made is withdrawn once it is back, before the next Print is taken.
        QVERIFY(QTest::qWaitFor([&] { return !QtPlatform->PrintUnderWay(); }, BoundMs + 5000));
        PrintsAPage();
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF").size(), 1);
    }

    // The whole page reaches the server, which makes the job, but its answer is lost: the job is held
    // until it is withdrawn, which the next Print does before its own page.
    void answerLostAfterTheWholePage()
    {
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
        SilentPrint("drop-answer-at 400000", {"The printer \"CalendarPDF\" did not answer."});
    }

    // While the helper's dialog is open over it, the window takes no input but goes on painting; once
    // the dialog is confirmed the page prints and the window takes input again.
    void windowWaitsOnTheDialogButPaints()
    {
        WriteAnswer("wait");
        int Paints = 0;
        TEventCounter Counter(*Form1, QEvent::Paint, Paints);
        Pauses.Start();
        const QList<int> Before = JobIds();
        Print();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(AnswerFolder->filePath("answers.shown")); }, 10000));
        // The helper says the dialog is shown once its loop runs; the window hears it a moment later.
        QTest::qWait(300);
        QTest::mouseClick(Control(Form1, "A6Btn"), Qt::LeftButton);
        QCOMPARE(Form1->Calendar().PaperSize, TPaperSize::A4);
        Paints = 0;
        Form1->update();
        QVERIFY(QTest::qWaitFor([&] { return Paints > 0; }, 2000));
        QCOMPARE(Errors(), QStringList());

        WriteAnswer("ok");
        int Job = 0;
        QVERIFY(QTest::qWaitFor([&] { return JobIds().size() > Before.size() && (Job = NewJob(Before)) > 0; }, 20000));
        QVERIFY(!WaitForCapturedJob(Job).isEmpty());
        QVERIFY2(Pauses.Longest <= 200, qPrintable(QString("the event loop paused for %1 ms").arg(Pauses.Longest)));
        int Showings = 0;
        WhenModalShown([&](QWidget* Shown) {
            ++Showings;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Shown, Qt::Key_Return);
        });
        QTest::mouseClick(Control(Form1, "A6Btn"), Qt::LeftButton);
        QCOMPARE(Showings, 1);
        QCOMPARE(Form1->Calendar().PaperSize, TPaperSize::A6);
    }

    // A screen reader finds the helper's set-up dialog while it is open over the window: on the AT-SPI
    // bus the helper's application holds a dialog by its title, with its buttons by their captions, each
    // with an action; the reader's press of OK prints the page.
    void helperDialogIsReadable()
    {
        const QString NoBridge = qEnvironmentVariable("CALENDAR_NO_ACCESSIBILITY_BRIDGE");
        if (!NoBridge.isEmpty())
            QSKIP(qPrintable("questions over the AT-SPI bus need a bridge that is on: " + NoBridge));
        if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("questions over the AT-SPI bus need the bridge tests/windows/with-accessibility-bus.sh switches on");
        // The window's bridge registers it once it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        TAtSpiClient Client;
        QVERIFY2(Client.Failure().isEmpty(), qPrintable(Client.Failure()));
        WriteAnswer("wait");
        const QList<int> Before = JobIds();
        QElapsedTimer Clock;
        Clock.start();
        Print();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(AnswerFolder->filePath("answers.shown")); }, 10000));
        const QList<int> Helpers = ChildrenNamed(CALENDAR_PRINT_HELPER_NAME);
        QCOMPARE(Helpers.size(), 1);
        // The helper's bridge registers it, and hears of the dialog, a moment after the dialog shows.
        std::optional<TAtSpiObject> Helper;
        std::optional<TAtSpiObject> Dialog;
        const bool Found = QTest::qWaitFor(
            [&] {
                if ((Helper = Client.ApplicationOf(Helpers[0])))
                    Dialog = Client.Find(*Helper, TAtSpiRole::Dialog, "Print Setup");
                return Dialog.has_value();
            },
            10000);
        QVERIFY2(Helper, qPrintable("the helper is not registered on the AT-SPI bus. " + Client.LastFailure()));
        QVERIFY2(Found, qPrintable("no dialog named \"Print Setup\" in the helper's application on the bus. " +
                                   Client.LastFailure()));
        qInfo("the dialog on the bus %lld ms after Print", Clock.elapsed());

        std::map<QString, TAtSpiObject> Buttons;
        QStringList Names;
        for (const TAtSpiObject& Button : Client.FindAll(*Dialog, TAtSpiRole::PushButton)) {
            const QString Name = Client.Name(Button);
            Names << Name;
            Buttons.emplace(Name, Button);
        }
        qInfo("the dialog's buttons: %s", qPrintable(Names.join(", ")));
        QVERIFY2(!Names.contains(QString()), qPrintable("a button without a name: " + Names.join(", ")));
        for (const QString Caption : {"OK", "Cancel"}) {
            QVERIFY2(Buttons.contains(Caption), qPrintable("no button " + Caption + " among " + Names.join(", ")));
            const auto Actions = Client.ActionCount(Buttons.at(Caption));
            QVERIFY2(Actions, qPrintable(Client.LastFailure()));
            QVERIFY2(*Actions >= 1, qPrintable(Caption + " has no action"));
        }

        QVERIFY2(Client.DoAction(Buttons.at("OK"), 0), qPrintable(Client.LastFailure()));
        int Job = 0;
        QVERIFY(QTest::qWaitFor([&] { return JobIds().size() > Before.size() && (Job = NewJob(Before)) > 0; }, 20000));
        QVERIFY(!WaitForCapturedJob(Job).isEmpty());
        QCOMPARE(Errors(), QStringList());
        qInfo("the page printed %lld ms after Print", Clock.elapsed());
    }

    // The server itself stopped while the dialog is open: what the dialog's confirmation and the page ask
    // waits, and the helper is ended after the bound; once the server goes on, the next Print prints.
    void serverStoppedWhileTheDialogIsOpen()
    {
        WriteAnswer("wait");
        Print();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(AnswerFolder->filePath("answers.shown")); }, 10000));
        {
            const TStoppedProcess Stopped(Server->Pid());
            QVERIFY(Stopped.Stopped());
            Pauses.Start();
            WriteAnswer("ok");
            QVERIFY(QTest::qWaitFor([&] { return !Errors().isEmpty(); }, BoundMs + 5000));
            QCOMPARE(Errors(), QStringList{"The printer \"CalendarPDF\" did not answer."});
            QVERIFY2(Pauses.Longest <= 200, qPrintable(QString("the event loop paused for %1 ms").arg(Pauses.Longest)));
        }
        QTRY_VERIFY_WITH_TIMEOUT(ChildrenNamed(CALENDAR_PRINT_HELPER_NAME).isEmpty(), 2000);
        PrintsAPage();
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF").size(), 1);
    }

    void signalWhileTheDialogIsOpenEndsTheHelper_data()
    {
        QTest::addColumn<int>("Signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    // The end of the session while the helper's dialog is open: the program ends as Exit does, the
    // dialog closes without printing, and neither a helper nor a file is left (TearDown checks both).
    void signalWhileTheDialogIsOpenEndsTheHelper()
    {
        QFETCH(int, Signal);
        const TEndOnSignal Ending;
        WriteAnswer("wait");
        Print();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(AnswerFolder->filePath("answers.shown")); }, 10000));
        QTest::qWait(300);
        QCOMPARE(::kill(::getpid(), Signal), 0);
        QVERIFY(QTest::qWaitFor([&] { return !Form1->isVisible(); }, 2000));
        // What start-up's windows do once the loop has ended: they come down, the platform last.
        QElapsedTimer Clock;
        Clock.start();
        Notice.reset();
        Year.reset();
        Main.reset();
        Installed.reset();
        QtPlatform.reset();
        QVERIFY2(Clock.elapsed() < 1000, qPrintable(QString("the end took %1 ms").arg(Clock.elapsed())));
        QVERIFY(ChildrenNamed(CALENDAR_PRINT_HELPER_NAME).isEmpty());
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(JobIds("CalendarPDF"), QList<int>());
    }

    // A second Print while the first is under way is refused at once; the first ends as it would have.
    void printDuringAHandOverIsRefused()
    {
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
        QCOMPARE(Proxy->Say("silent-at 400000"), QString("ok"));
        Print();
        Pauses.Start();
        QTest::qWait(300);
        Print();
        QCOMPARE(Errors(), QStringList{"Printing in progress"});
        AwaitErrorAfterFault(*Proxy, 2);
        QCOMPARE(Errors(), QStringList({"Printing in progress", "The printer \"CalendarPDF\" did not answer."}));
        QVERIFY2(Pauses.Longest <= 200, qPrintable(QString("the event loop paused for %1 ms").arg(Pauses.Longest)));
    }

    void exitWithALostJob_data()
    {
        QTest::addColumn<bool>("Answers");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("ServerAnswersAgain") << true << "";
        QTest::newRow("ServerStillSilent")
            << false
            << "Calendar: a job for the printer \"CalendarPDF\" may stay queued: its print server did not answer "
               "before the program ended. \"lpstat -o CalendarPDF\" lists it, and \"cancel\" withdraws it.\n";
    }

    // Exit after a Print whose answer was lost: the job is withdrawn if the server answers within a short
    // bound; else a line on standard error says it may stay queued, and nothing else ever does.
    void exitWithALostJob()
    {
        QFETCH(bool, Answers);
        QFETCH(QString, Expected);
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
        QCOMPARE(Proxy->Say("drop-answer-at 400000"), QString("ok"));
        Print();
        AwaitErrorAfterFault(*Proxy);
        QCOMPARE(Errors(), QStringList{"The printer \"CalendarPDF\" did not answer."});
        // The page is on the server, held.
        QCOMPARE(JobIds("CalendarPDF").size(), 1);
        if (Answers)
            Proxy->Say("pass");
        QTest::mouseClick(Control(Form1, "ExitButton"), Qt::LeftButton);
        QElapsedTimer Clock;
        Clock.start();
        QString Written;
        {
            const TStandardErrorCapture Capture;
            Notice.reset();
            Year.reset();
            Main.reset();
            Installed.reset();
            QtPlatform.reset();
            // The program's own lines; the helper's Qt may warn on the same stream.
            for (const QString& Line : Capture.Text().split('\n', Qt::SkipEmptyParts))
                if (Line.startsWith("Calendar: "))
                    Written += Line + '\n';
        }
        const qint64 Elapsed = Clock.elapsed();
        qInfo("the end took %lld ms", Elapsed);
        QVERIFY2(Elapsed < 3000, qPrintable(QString("the end took %1 ms").arg(Elapsed)));
        QCOMPARE(Written, Expected);
        QCOMPARE(QueueIdle("CalendarPDF"), Answers);
        QCOMPARE(CapturedFiles("CalendarPDF"), QStringList());
        // The tools go through the proxy, like the helper.
        Proxy->Say("pass");
        if (!Answers)
            QCOMPARE(RunCupsTool("cancel", {"-a"}), 0);
    }

    // A page the queue refused left nothing behind: Exit says nothing may stay queued.
    void exitAfterARefusedJobSaysNothing()
    {
        QCOMPARE(RunCupsTool("cupsreject", {"CalendarPDF"}), 0);
        Print();
        QVERIFY(QTest::qWaitFor([&] { return !Errors().isEmpty(); }, 20000));
        qInfo("refused: %s", qPrintable(Errors().join(' ')));
        QTest::mouseClick(Control(Form1, "ExitButton"), Qt::LeftButton);
        QString Written;
        {
            const TStandardErrorCapture Capture;
            Notice.reset();
            Year.reset();
            Main.reset();
            Installed.reset();
            QtPlatform.reset();
            for (const QString& Line : Capture.Text().split('\n', Qt::SkipEmptyParts))
                if (Line.startsWith("Calendar: "))
                    Written += Line + '\n';
        }
        QCOMPARE(Written, QString());
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(JobIds("CalendarPDF"), QList<int>());
    }

    // Exit while the server is silent: the program ends without waiting out the bound, and leaves no
    // helper and no file (TearDown checks both).
    void exitWithASilentServerEnds()
    {
        Form1->ShowPicture(std::make_unique<TQtPicture>(LargePicture()));
        QCOMPARE(Proxy->Say("silent-at 400000"), QString("ok"));
        Print();
        QTest::qWait(500);
        QTest::mouseClick(Control(Form1, "ExitButton"), Qt::LeftButton);
        QElapsedTimer Clock;
        Clock.start();
        Notice.reset();
        Year.reset();
        Main.reset();
        Installed.reset();
        QtPlatform.reset();
        const qint64 Elapsed = Clock.elapsed();
        qInfo("the end took %lld ms", Elapsed);
        QVERIFY2(Elapsed < 3000, qPrintable(QString("the end took %1 ms").arg(Elapsed)));
        QVERIFY(ChildrenNamed(CALENDAR_PRINT_HELPER_NAME).isEmpty());
        Proxy->Say("pass");
        QTest::qWait(1000);
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF"), QStringList());
    }
};

QTEST_MAIN(TestPrintThroughHelper)
#include "tst_PrintThroughHelper.moc"
