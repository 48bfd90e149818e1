#include "platform/qt/QtServerProbe.h"

#include "platform/Errors.h"
#include "platform/qt/QtSpoolerMessages.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <QEventLoop>
#include <QTimer>

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

namespace {
// A connection is tried in attempts of this long, so that a stop is seen between them.
constexpr int ConnectAttemptMs = 1000;
// How often the window's thread looks whether the question is done.
constexpr int PollMs = 20;
} // namespace

struct TQtServerProbe::TState
{
    std::string Server;
    int Port = IPP_PORT;
    http_encryption_t Encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    std::string ServerShown; // as messages show it
    std::chrono::milliseconds Bound{30000};
    std::atomic<bool> Stop{false};

    // Written by the thread before Done, read by the owner after it.
    std::string Printer;
    std::string Error;
    bool Gone = false;
    std::atomic<bool> Done{false};

    std::string Ask()
    {
        cupsSetServer(Server.c_str());
        ippSetPort(Port);
        cupsSetEncryption(Encryption);
        TSilence Silence;
        Silence.Bound = Bound;
        Silence.Stop = &Stop;
        Silence.Mark();

        http_t* Http = nullptr;
        const auto Deadline = TSilence::TClock::now() + Bound;
        int Errno = 0;
        while (!Stop.load()) {
            Http = httpConnect2(Server.c_str(), Port, nullptr, AF_UNSPEC, Encryption, 1, ConnectAttemptMs, nullptr);
            Errno = errno;
            if (Http || Errno != ETIMEDOUT || TSilence::TClock::now() >= Deadline)
                break;
        }
        if (!Http) {
            if (Errno == ETIMEDOUT || Stop.load())
                return TPrinterError::NoAnswer(Printer, ServerShown).what();
            return TPrinterError::ServerNotRunning(Printer, ServerShown).what();
        }
        const std::unique_ptr<http_t, void (*)(http_t*)> Connection(Http, httpClose);
        WatchSilence(Http, Silence);
        // libcups asks this thread's default connection too while it looks a printer up.
        WatchDefaultConnection(Silence);

        const auto Unanswered = [&]() -> std::string {
            if (Silence.GaveUp)
                return TPrinterError::NoAnswer(Printer, ServerShown).what();
            if (httpError(Http) != 0)
                return TPrinterError::ServerNotRunning(Printer, ServerShown).what();
            return {};
        };

        if (Printer.empty()) {
            Silence.Mark();
            const char* Default = cupsGetDefault2(Http);
            if (!Default || !*Default) {
                const std::string Failure = Unanswered();
                return Failure.empty() ? TPrinterError::NoDefaultPrinter().what() : Failure;
            }
            Printer = Default;
        }
        const std::size_t Slash = Printer.find('/');
        const std::string Name = Printer.substr(0, Slash);
        const std::string Instance = Slash == std::string::npos ? std::string() : Printer.substr(Slash + 1);
        Silence.Mark();
        cups_dest_t* Dest = cupsGetNamedDest(Http, Name.c_str(), Instance.empty() ? nullptr : Instance.c_str());
        if (Dest) {
            cupsFreeDests(1, Dest);
            return {};
        }
        const std::string Failure = Unanswered();
        if (!Failure.empty())
            return Failure;
        // Asked by name, the server answers a missing queue with nothing, or with "not found".
        Gone = cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        if (Gone)
            return TPrinterError::NoSuchPrinter(Printer, ServerShown).what();
        return TPrinterError::FromSystem(cupsLastErrorString()).what();
    }
};

namespace {

// The threads of probes that ended before their question did: each has been told to stop and ends
// within some seconds (libcups' last steps after a given-up wait), joined here once it has, and at the
// end of the program at the latest, so that the window never waits for one.
class TLeftovers
{
public:
    void Add(std::shared_ptr<TQtServerProbe::TState> State, std::thread Thread)
    {
        std::erase_if(Threads, [](auto& Entry) {
            if (!Entry.first->Done.load())
                return false;
            Entry.second.join();
            return true;
        });
        Threads.emplace_back(std::move(State), std::move(Thread));
    }
    ~TLeftovers()
    {
        for (auto& Entry : Threads)
            Entry.second.join();
    }

private:
    std::vector<std::pair<std::shared_ptr<TQtServerProbe::TState>, std::thread>> Threads;
};

TLeftovers& Leftovers()
{
    static TLeftovers Threads;
    return Threads;
}

} // namespace

TQtServerProbe::TQtServerProbe(const std::string& Printer)
    : State(std::make_shared<TState>()), Loop(std::make_unique<QEventLoop>())
{
    State->Server = cupsServer();
    State->Port = ippPort();
    State->Encryption = cupsEncryption();
    State->ServerShown = ServerForMessages(State->Server, State->Port);
    State->Bound = SpoolerAnswerBound;
    State->Printer = Printer;
    Asked = Printer;
    Worker = std::thread([Shared = State] {
        Shared->Error = Shared->Ask();
        Shared->Done = true;
    });
}

TQtServerProbe::~TQtServerProbe()
{
    State->Stop = true;
    if (State->Done.load())
        Worker.join();
    else
        Leftovers().Add(State, std::move(Worker));
}

bool TQtServerProbe::Wait()
{
    // The loop runs until the thread is done, the bound has passed, or at once and for good once the
    // application's loops were told to end: QCoreApplication::exit ends every loop of this thread and
    // refuses new ones. The bound is kept here too: libcups' own steps after a silent wait may take
    // some seconds more. The thread is looked at, not called back: it then needs nothing of Qt's.
    const auto Deadline = TSilence::TClock::now() + State->Bound;
    QTimer Look;
    Look.setInterval(PollMs);
    QObject::connect(&Look, &QTimer::timeout, Loop.get(), [&] {
        if (State->Done.load() || TSilence::TClock::now() >= Deadline)
            Loop->quit();
    });
    if (!State->Done.load()) {
        Look.start();
        Loop->exec();
    }
    if (State->Done.load())
        return true;
    if (TSilence::TClock::now() < Deadline)
        return false;
    State->Stop = true;
    TimedOut = TPrinterError::NoAnswer(Asked, State->ServerShown).what();
    return true;
}

std::string TQtServerProbe::Error() const
{
    return TimedOut.empty() ? State->Error : TimedOut;
}

bool TQtServerProbe::PrinterGone() const
{
    return TimedOut.empty() && State->Gone;
}

std::string TQtServerProbe::Printer() const
{
    return TimedOut.empty() ? State->Printer : Asked;
}
