#include "platform/qt/QtPrintProcess.h"

#include "calendar/Calendar.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// At the program's end the helper's silence is waited out this long, and no longer, both for a page it
// is still handing over and for the withdrawal of a lost job: the user has asked to leave.
constexpr std::chrono::milliseconds ExitBound{1500};

// A withdrawal the server did not take is asked for again after this long, while the helper runs.
constexpr int WithdrawAgainMs = 1000;

// The build sets CALENDAR_PRINT_HELPER_NAME, the helper's file name, and CALENDAR_PRINT_HELPER_DIR, its
// installed folder relative to the program's.

// The line the program writes to standard error when it ends with a job it could not withdraw.
std::string NotWithdrawnNotice(const TLostJobFields& Job, const QString& Server)
{
    const std::string Printer = Job.Printer.toStdString();
    const std::string Where = Server.isEmpty() ? std::string() : " on \"" + Server.toStdString() + "\"";
    const std::string Queue = SplitPrinterName(Printer).Queue;
    const std::string Caption = std::string(ApplicationTitle) + ": ";
    if (Job.JobId > 0) {
        const std::string Id = Queue + "-" + std::to_string(Job.JobId);
        return Caption + "the job " + Id + Where + " could not be withdrawn: its print server did not answer. " +
               "It may stay queued; \"cancel " + Id + "\" withdraws it.\n";
    }
    return Caption + "a job for the printer \"" + Printer + "\"" + Where + " may stay queued: its print server " +
           "did not answer before the program ended. \"lpstat -o " + Queue + "\" lists it, and \"cancel\" " +
           "withdraws it.\n";
}

std::string HowItEnded(int Status)
{
    if (WIFSIGNALED(Status))
        return std::string("killed by signal ") + std::to_string(WTERMSIG(Status)) + " (" +
               strsignal(WTERMSIG(Status)) + ")";
    if (WIFEXITED(Status))
        return "exit status " + std::to_string(WEXITSTATUS(Status));
    return "ended";
}

bool IsUserInput(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<std::string> PrintHelperCandidates(const std::string& ProgramDir)
{
    const std::string Name = CALENDAR_PRINT_HELPER_NAME;
    const QString Installed = QString::fromStdString(ProgramDir + "/" + CALENDAR_PRINT_HELPER_DIR + "/" + Name);
    return {ProgramDir + "/" + Name, QDir::cleanPath(Installed).toStdString()};
}

TQtPrintProcess::TQtPrintProcess()
{
    Bound.setSingleShot(true);
    connect(&Bound, &QTimer::timeout, this, &TQtPrintProcess::Silent);
    WithdrawAgain.setSingleShot(true);
    WithdrawAgain.setInterval(WithdrawAgainMs);
    connect(&WithdrawAgain, &QTimer::timeout, this, [this] {
        if (Pid != 0 && State == TState::Idle && !Lost.isEmpty())
            AskWithdrawal();
    });
}

TQtPrintProcess::~TQtPrintProcess()
{
    Ending = true;
    // A dialog still open closes without printing (InputBlocked holds while it is); a page being handed
    // over is finished.
    if (State == TState::Printing && InputBlocked)
        Stop();
    BlockInput(false);
    // Waits for the helper's messages while it shows life, for as long as Wanted holds.
    const auto WaitWhile = [this](auto Wanted) {
        while (Socket >= 0 && Wanted()) {
            pollfd Ready{Socket, POLLIN, 0};
            int Polled = 0;
            // A signal that interrupts the wait is no silence: waited for again, for the whole bound.
            while ((Polled = ::poll(&Ready, 1, static_cast<int>(ExitBound.count()))) < 0 && errno == EINTR) {
            }
            if (Polled <= 0) {
                Stop();
                return;
            }
            TChannelMessage Kind{};
            QByteArray Bytes;
            int Fd = -1;
            const TReceived Got = ReceiveMessage(Socket, Kind, Bytes, Fd, false);
            if (Fd >= 0)
                ::close(Fd);
            if (Got == TReceived::Ended)
                Stop();
            else if (Got == TReceived::Message)
                Take(Kind, Bytes);
        }
    };
    WaitWhile([this] { return State != TState::Idle; });
    if (!Lost.isEmpty()) {
        if (Pid == 0) {
            try {
                Start();
            } catch (const TPrinterError&) {
            }
        }
        if (Socket >= 0 && SendMessage(Socket, TChannelMessage::Withdraw, Fields(Lost))) {
            State = TState::Withdrawing;
            WaitWhile([this] { return State != TState::Idle; });
        }
    }
    Stop();
    for (const TLostJobFields& Job : Lost)
        std::fputs(NotWithdrawnNotice(Job, Server).c_str(), stderr);
}

void TQtPrintProcess::Print(const TCalendar& Calendar, const std::string& PictureFile, const QImage& Picture,
                            QWidget* MainWindow)
{
    if (State != TState::Idle)
        throw TPrinterError::PrintingInProgress();
    if (Pid == 0)
        Start();
    TPrintRequest Request;
    Request.Year = Calendar.Year();
    for (int I = 1; I <= Calendar.Holidays.Count; ++I)
        Request.Holidays << QString::fromStdString(Calendar.Holidays.Entries[I]);
    Request.Paper = static_cast<quint8>(Calendar.PaperSize);
    Request.PictureFile = QString::fromStdString(PictureFile);
    Request.Width = Picture.width();
    Request.Height = Picture.height();
    Request.BytesPerLine = static_cast<qint32>(Picture.bytesPerLine());
    Request.Format = static_cast<qint32>(Picture.format());
    if (MainWindow) {
        // Only the X11 window system lets another process name this window as its dialog's owner.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            Request.Window = MainWindow->winId();
        Request.Frame = MainWindow->frameGeometry();
    }
    Request.Printer = Chosen;
    Request.Lost = Lost;
    const int Pixels = PictureMemoryFile(Picture);
    const bool Sent = SendMessage(Socket, TChannelMessage::Print, Fields(Request), Pixels);
    if (Pixels >= 0)
        ::close(Pixels);
    if (!Sent) {
        const std::string How = Stop();
        throw TPrinterError::HelperEnded(How);
    }
    Window = MainWindow;
    State = TState::Printing;
    Printer = Chosen;
    WithdrawAgain.stop();
    Bound.start(PrintSilenceBound());
}

void TQtPrintProcess::Start()
{
    const std::vector<std::string> Candidates =
        PrintHelperCandidates(QCoreApplication::applicationDirPath().toStdString());
    std::string Path;
    for (const std::string& Candidate : Candidates)
        if (Path.empty() && QFileInfo(QString::fromStdString(Candidate)).isExecutable())
            Path = Candidate;
    if (Path.empty())
        throw TPrinterError::SupportNotLoaded(Candidates[0] + " and " + Candidates[1] + " do not exist");

    int Ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, Ends) != 0)
        throw TPrinterError::SupportNotLoaded(std::strerror(errno));
    // The helper's end becomes its descriptor 3; taken from above 3, so that the move clears close-on-exec.
    const int Child = ::fcntl(Ends[1], F_DUPFD_CLOEXEC, 4);
    const int DupError = errno;
    ::close(Ends[1]);
    if (Child < 0) {
        ::close(Ends[0]);
        throw TPrinterError::SupportNotLoaded(std::strerror(DupError));
    }

    // A temporary folder of the helper's own: whatever a helper ended part-way leaves there (a driver
    // file libcups was copying) goes with the folder.
    const char* Temporary = std::getenv("TMPDIR");
    std::string Pattern = std::string(Temporary && *Temporary ? Temporary : "/tmp") + "/calendar-print-XXXXXX";
    Folder = ::mkdtemp(Pattern.data()) ? Pattern : std::string();
    std::vector<std::string> Variables;
    for (char** Variable = environ; *Variable; ++Variable)
        if (Folder.empty() || std::strncmp(*Variable, "TMPDIR=", 7) != 0)
            Variables.emplace_back(*Variable);
    if (!Folder.empty())
        Variables.push_back("TMPDIR=" + Folder);
    std::vector<char*> Environment;
    for (std::string& Variable : Variables)
        Environment.push_back(Variable.data());
    Environment.push_back(nullptr);
    // Its one argument is this program's id, by which it knows whether its parent is still this one.
    std::string Parent = std::to_string(::getpid());
    char* Arguments[] = {Path.data(), Parent.data(), nullptr};

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Child, 3);
    // Nothing else this program holds open reaches the helper, close-on-exec or not.
    posix_spawn_file_actions_addclosefrom_np(&Actions, 4);
    // The helper starts with no signal blocked or ignored, whatever this thread has: it must be able to
    // follow this program's end (its SIGTERM on the program's death).
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    sigset_t None;
    sigset_t All;
    sigemptyset(&None);
    sigfillset(&All);
    posix_spawnattr_setsigmask(&Attributes, &None);
    posix_spawnattr_setsigdefault(&Attributes, &All);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t Started = 0;
    const int Error = posix_spawn(&Started, Path.c_str(), &Actions, &Attributes, Arguments, Environment.data());
    posix_spawnattr_destroy(&Attributes);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Child);
    if (Error != 0) {
        ::close(Ends[0]);
        if (!Folder.empty())
            std::filesystem::remove_all(Folder);
        Folder.clear();
        throw TPrinterError::SupportNotLoaded(Path + ": " + std::strerror(Error));
    }
    Pid = Started;
    Socket = Ends[0];
    Notifier = new QSocketNotifier(Socket, QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, &TQtPrintProcess::Read);
}

std::string TQtPrintProcess::Stop()
{
    std::string How;
    Bound.stop();
    WithdrawAgain.stop();
    BlockInput(false);
    // Stop may run inside the notifier's own signal (Read): it goes once that has returned.
    if (Notifier) {
        Notifier->setEnabled(false);
        Notifier->deleteLater();
    }
    Notifier = nullptr;
    if (Socket >= 0)
        ::close(Socket);
    Socket = -1;
    if (Pid != 0) {
        // Ended whatever it is doing: everything it has made is in its folder or has no name.
        ::kill(Pid, SIGKILL);
        int Status = 0;
        pid_t Reaped = -1;
        while ((Reaped = ::waitpid(Pid, &Status, 0)) < 0 && errno == EINTR) {
        }
        // Reaped elsewhere (SIGCHLD ignored): how it ended is not known.
        How = Reaped == Pid ? HowItEnded(Status) : std::string("ended");
        Pid = 0;
    }
    if (!Folder.empty()) {
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
        Folder.clear();
    }
    State = TState::Idle;
    return How;
}

void TQtPrintProcess::Read()
{
    while (Socket >= 0) {
        TChannelMessage Kind{};
        QByteArray Bytes;
        int Fd = -1;
        const TReceived Got = ReceiveMessage(Socket, Kind, Bytes, Fd, false);
        if (Fd >= 0)
            ::close(Fd);
        if (Got == TReceived::Nothing)
            return;
        if (Got == TReceived::Ended) {
            const bool WasPrinting = State == TState::Printing;
            // A helper that ended of itself may have been killed before it said so: how is read from its
            // status, which waitpid gives only once it has ended.
            const std::string How = Stop();
            if (WasPrinting)
                Fail(TPrinterError::HelperEnded(How));
            return;
        }
        Take(Kind, Bytes);
    }
}

void TQtPrintProcess::Take(TChannelMessage Kind, const QByteArray& Bytes)
{
    // At the program's end a dialog that opens closes at once, without printing.
    if (Ending && Kind == TChannelMessage::DialogShown) {
        Stop();
        return;
    }
    if (State != TState::Idle)
        Bound.start(PrintSilenceBound());
    QDataStream In(Bytes);
    switch (Kind) {
    case TChannelMessage::Server:
        In >> Server;
        break;
    case TChannelMessage::Printer:
        In >> Printer;
        Chosen = Printer;
        break;
    case TChannelMessage::DialogShown:
    case TChannelMessage::DialogClosed:
        BlockInput(Kind == TChannelMessage::DialogShown);
        break;
    case TChannelMessage::Sent:
        Lost.append(TLostJobFields{Printer, {}, 0});
        In >> Lost.last().Name;
        break;
    case TChannelMessage::Held:
        if (!Lost.isEmpty())
            In >> Lost.last().JobId;
        break;
    case TChannelMessage::Released:
        if (!Lost.isEmpty())
            Lost.removeLast();
        break;
    case TChannelMessage::Withdrawn: {
        QString Name;
        In >> Name;
        Lost.removeIf([&](const TLostJobFields& Job) { return Job.Name == Name; });
        break;
    }
    case TChannelMessage::Done: {
        quint8 Cause = 0;
        QString Text;
        In >> Cause >> Text;
        const bool Withdrawing = State == TState::Withdrawing;
        State = TState::Idle;
        Bound.stop();
        BlockInput(false);
        if (!Text.isEmpty()) {
            const auto Why = static_cast<TPrinterCause>(Cause);
            if (Why == TPrinterCause::NoSuchPrinter)
                Chosen.clear();
            Fail(TPrinterError(Why, Text.toStdString()));
        }
        if (!Lost.isEmpty() && !Ending) {
            if (Withdrawing)
                WithdrawAgain.start();
            else
                AskWithdrawal();
        }
        break;
    }
    default:
        break;
    }
}

void TQtPrintProcess::Silent()
{
    const bool WasPrinting = State == TState::Printing;
    Stop();
    if (WasPrinting)
        Fail(TPrinterError::NoAnswer(Printer.toStdString(), Server.toStdString()));
}

void TQtPrintProcess::AskWithdrawal()
{
    if (Socket >= 0 && SendMessage(Socket, TChannelMessage::Withdraw, Fields(Lost))) {
        State = TState::Withdrawing;
        Bound.start(PrintSilenceBound());
    }
}

void TQtPrintProcess::Fail(const TPrinterError& Failure)
{
    if (Ending)
        return;
    // Shown once this message is handled: the box's own loop must not take the helper's next messages
    // in the middle of this one.
    QMetaObject::invokeMethod(
        this, [Text = std::string(Failure.what())] { ShowErrorBox(Text); }, Qt::QueuedConnection);
}

void TQtPrintProcess::BlockInput(bool Block)
{
    if (Block == InputBlocked)
        return;
    InputBlocked = Block;
    if (Block)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TQtPrintProcess::eventFilter(QObject* Watched, QEvent* Event)
{
    if (InputBlocked && Window && IsUserInput(Event->type())) {
        auto* Widget = qobject_cast<QWidget*>(Watched);
        if (Widget && Widget->window() == Window)
            return true;
    }
    return QObject::eventFilter(Watched, Event);
}
