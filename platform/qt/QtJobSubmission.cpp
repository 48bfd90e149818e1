#include "platform/qt/QtJobSubmission.h"

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/qt/QtPrintJobRequest.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

// A cancellation the server did not answer is tried again after this long.
constexpr auto RetryPause = std::chrono::milliseconds(500);
// The document is written in pieces of this size.
constexpr std::size_t PieceSize = 64 * 1024;

struct THttp
{
    http_t* Http = nullptr;
    ~THttp()
    {
        if (Http)
            httpClose(Http);
    }
};

// The destination of one job: its own copy, for cancelling after a failure, and the attributes,
// borrowed from the cache.
struct TDest
{
    cups_dest_t* Dest = nullptr;
    cups_dinfo_t* Info = nullptr;
    ~TDest()
    {
        if (Dest)
            cupsFreeDests(1, Dest);
    }
};

} // namespace

struct TQtDestinationCache
{
    std::string Key; // server and printer
    cups_dest_t* Dest = nullptr;
    cups_dinfo_t* Info = nullptr;

    void Clear()
    {
        if (Info)
            cupsFreeDestInfo(Info);
        if (Dest)
            cupsFreeDests(1, Dest);
        Info = nullptr;
        Dest = nullptr;
        Key.clear();
    }
    ~TQtDestinationCache() { Clear(); }
};

std::shared_ptr<TQtDestinationCache> MakeDestinationCache()
{
    return std::make_shared<TQtDestinationCache>();
}

std::string ServerForMessages(const std::string& Server, int Port)
{
    if (Server.empty() || Server.front() == '/')
        return {};
    // libcups keeps the port apart from the host; a host given with its port keeps it.
    const std::size_t Colon = Server.rfind(':');
    const bool HasPort =
        Colon != std::string::npos && (Server.front() == '[' ? Server.rfind(']') < Colon : Server.find(':') == Colon);
    const std::string Host = HasPort ? Server.substr(0, Colon) : Server;
    if (Host == "localhost" || Host == "127.0.0.1" || Host == "[::1]" || Host == "::1")
        return {};
    if (HasPort || Port == IPP_PORT || Port <= 0)
        return Server;
    return Server + ":" + std::to_string(Port);
}

std::string NotWithdrawnNotice(const std::string& Printer, const std::string& Server, int JobId)
{
    const std::string Where = Server.empty() ? std::string() : " on \"" + Server + "\"";
    const std::string Queue = Printer.substr(0, Printer.find('/'));
    const std::string Caption = std::string(ApplicationTitle) + ": ";
    if (JobId > 0) {
        const std::string Job = Queue + "-" + std::to_string(JobId);
        return Caption + "the job " + Job + Where + " could not be withdrawn: its print server did not answer. " +
               "It may stay queued; \"cancel " + Job + "\" withdraws it.\n";
    }
    return Caption + "a job for the printer \"" + Printer + "\"" + Where + " may stay queued: its print server " +
           "did not answer before the program ended. \"lpstat -o " + Queue + "\" lists it, and \"cancel\" " +
           "withdraws it.\n";
}

struct TQtJobSubmission::TState
{
    TQtJob Job;
    QPointer<QObject> Receiver;
    std::function<void(const std::string&)> Done;
    // Set by the owner's end: a cancellation still waiting for the server is abandoned.
    std::atomic<bool> Exiting{false};
    std::atomic<bool> Finished{false};

    TSilence Silence;
    std::string Name;     // the queue without the instance
    std::string Instance; // empty for none
    std::string Server;   // as messages show it

    // What a failure leaves on the server to cancel: a job of known id, or a request sent whole and not
    // answered (the server may yet make the job, held, when it comes back).
    int JobId = 0;
    bool CreateSent = false;
    std::time_t CreateSentAt = 0;

    void Report(const std::string& Error)
    {
        // QPointer is read on this thread while the owner lives; the owner joins this thread before
        // the receiver ends, so the receiver cannot end in between.
        if (QObject* Target = Receiver.data()) {
            QMetaObject::invokeMethod(
                Target, [Notify = Done, Error] { Notify(Error); }, Qt::QueuedConnection);
        }
    }

    bool Connect(THttp& Connection, std::chrono::milliseconds ConnectBound)
    {
        Connection.Http = httpConnect2(Job.Server.c_str(), Job.Port, nullptr, AF_UNSPEC,
                                       static_cast<http_encryption_t>(Job.Encryption), 1,
                                       static_cast<int>(ConnectBound.count()), nullptr);
        if (!Connection.Http)
            return false;
        WatchSilence(Connection.Http, Silence);
        return true;
    }

    // The message for a failed connection attempt.
    std::string NotConnected(int Errno) const
    {
        if (Errno == ETIMEDOUT || Silence.GaveUp)
            return TPrinterError::NoAnswer(Job.Printer, Server).what();
        return TPrinterError::ServerNotRunning(Job.Printer, Server).what();
    }

    // The message for a request that failed on an open connection.
    std::string Failed(http_t* Http)
    {
        if (Silence.GaveUp)
            return TPrinterError::NoAnswer(Job.Printer, Server).what();
        const ipp_status_t Status = cupsLastError();
        if (Status == IPP_STATUS_ERROR_NOT_FOUND)
            return TPrinterError::NoSuchPrinter(Job.Printer, Server).what();
        const int Error = httpError(Http);
        const bool Transport = Error != 0 || Status == IPP_STATUS_ERROR_INTERNAL ||
                               Status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || Status == IPP_STATUS_OK;
        if (Transport) {
            // A server that is gone cannot be reached anew; one that is still there said something.
            THttp Probe;
            if (!Connect(Probe, std::chrono::milliseconds(1000)))
                return TPrinterError::ServerWentAway(Job.Printer, Server).what();
            if (Error != 0)
                return TPrinterError::ServerWentAway(Job.Printer, Server).what();
        }
        return TPrinterError::FromSystem(cupsLastErrorString()).what();
    }

    // Hands the file over; returns the error message, empty on success.
    std::string Submit(TDest& Dest)
    {
        // libcups asks this thread's default connection too (for the default printer, while looking up
        // the named one): it goes to the same server and its waits are bounded alike.
        cupsSetServer(Job.Server.c_str());
        ippSetPort(Job.Port);
        cupsSetEncryption(static_cast<http_encryption_t>(Job.Encryption));
        WatchDefaultConnection(Silence);

        THttp Connection;
        Silence.Mark();
        if (!Connect(Connection, Silence.Bound))
            return NotConnected(errno);
        http_t* Http = Connection.Http;

        TQtDestinationCache& Cache = *Job.Cache;
        const std::string Key = Job.Server + "\n" + std::to_string(Job.Port) + "\n" + Job.Printer;
        if (Cache.Key != Key || !Cache.Dest || !Cache.Info) {
            Cache.Clear();
            Silence.Mark();
            Cache.Dest = cupsGetNamedDest(Http, Name.c_str(), Instance.empty() ? nullptr : Instance.c_str());
            if (!Cache.Dest) {
                // Asked by name, the server answers a missing queue with nothing rather than an error.
                if (!Silence.GaveUp && httpError(Http) == 0 && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
                    return TPrinterError::NoSuchPrinter(Job.Printer, Server).what();
                return Failed(Http);
            }
            Silence.Mark();
            Cache.Info = cupsCopyDestInfo(Http, Cache.Dest);
            if (!Cache.Info) {
                Cache.Clear();
                return Failed(Http);
            }
            Cache.Key = Key;
        }
        cupsCopyDest(Cache.Dest, 0, &Dest.Dest);
        Dest.Info = Cache.Info;

        TPrintJobRequest Print;
        MakeHeldPrintJob(Print, *Dest.Dest, Job.Title, Job.DocumentName, Job.Options);
        if (Job.StepHook)
            Job.StepHook("create");
        Silence.Mark();
        CreateSentAt = std::time(nullptr);
        if (cupsSendRequest(Http, Print.Request, Print.Resource.c_str(), CUPS_LENGTH_VARIABLE) != HTTP_STATUS_CONTINUE)
            return Failed(Http);
        if (Job.StepHook)
            Job.StepHook("document");
        std::vector<char> Piece(PieceSize);
        for (;;) {
            const ssize_t Got = ::read(Job.Page.Get(), Piece.data(), Piece.size());
            if (Got < 0 && errno == EINTR)
                continue;
            if (Got < 0)
                return TPrinterError::PageNotFinished(std::strerror(errno)).what();
            if (Got == 0)
                break;
            Silence.Mark();
            if (cupsWriteRequestData(Http, Piece.data(), static_cast<std::size_t>(Got)) != HTTP_STATUS_CONTINUE)
                return Failed(Http);
        }
        // Until here a failure leaves the server a request cut short, which it drops: from here it may
        // hold the whole of it and make the job however late it reads it.
        CreateSent = true;
        Silence.Mark();
        ipp_t* Response = cupsGetResponse(Http, Print.Resource.c_str());
        ipp_attribute_t* Id = Response ? ippFindAttribute(Response, "job-id", IPP_TAG_INTEGER) : nullptr;
        if (Id) {
            JobId = ippGetInteger(Id, 0);
            CreateSent = false;
        }
        ippDelete(Response);
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE || JobId <= 0)
            return Failed(Http);
        Silence.Mark();
        if (!ReleaseJob(Http, Print.Uri, JobId))
            return Failed(Http);
        // The spooler holds the whole file and prints it: nothing is left to cancel.
        JobId = 0;
        return {};
    }

    // Cancels what a failed hand-over left on the server, trying until the server answers or the owner
    // ends. A request sent whole and not answered may still make its (held) job once the server comes
    // back: the held jobs of this user on the queue, of this job's name, made since then are swept, a
    // few times over, since the server may read the abandoned request after the sweep's.
    void CleanUp(TDest& Dest)
    {
        if ((JobId <= 0 && !CreateSent) || !Dest.Dest)
            return;
        int Sweeps = CreateSent ? 3 : 0;
        // A silent server is asked again sooner than a job waits; the first attempt is made even when
        // the owner is ending, later ones only while it lives, and their waits end when it ends.
        Silence.Bound = std::min(Silence.Bound, std::chrono::milliseconds(Exiting.load() ? 1000 : 5000));
        Silence.Stop = nullptr;
        for (bool First = true; First || !Exiting.load(); First = false) {
            if (!First) {
                Silence.Stop = &Exiting;
                std::this_thread::sleep_for(RetryPause);
            }
            THttp Connection;
            Silence.Mark();
            if (!Connect(Connection, std::chrono::milliseconds(1000)))
                continue;
            bool Answered = true;
            if (JobId > 0) {
                Silence.Mark();
                const ipp_status_t Status = cupsCancelDestJob(Connection.Http, Dest.Dest, JobId);
                Answered = !Silence.GaveUp && httpError(Connection.Http) == 0;
                if (Answered || Status == IPP_STATUS_ERROR_NOT_FOUND)
                    JobId = 0;
            }
            if (Answered && Sweeps > 0) {
                Sweep(Connection.Http, Dest);
                if (!Silence.GaveUp)
                    --Sweeps;
            }
            if (JobId <= 0 && Sweeps == 0)
                return;
        }
    }

    void Sweep(http_t* Http, TDest& Dest)
    {
        cups_job_t* Jobs = nullptr;
        Silence.Mark();
        const int Count = cupsGetJobs2(Http, &Jobs, Name.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
        for (int I = 0; I < Count; ++I) {
            if (Jobs[I].state == IPP_JSTATE_HELD && Jobs[I].creation_time + 1 >= CreateSentAt && Jobs[I].title &&
                ListedJobName(Job.Title, Job.DocumentName) == Jobs[I].title) {
                Silence.Mark();
                cupsCancelDestJob(Http, Dest.Dest, Jobs[I].id);
            }
        }
        cupsFreeJobs(Count, Jobs);
    }

    void Run()
    {
        // A silent server is not waited for once the owner ends: the job is cancelled instead.
        Silence.Stop = &Exiting;
        if (!Job.Cache)
            Job.Cache = MakeDestinationCache();
        TDest Dest;
        std::string Error = Submit(Dest);
        // What the server said may be what failed (a printer since removed): the next job asks again.
        if (!Error.empty())
            Job.Cache->Clear();
        // Only the cancellation uses the destination from here, and it asks for what it needs itself.
        Dest.Info = nullptr;
        Job.Cache.reset();
        Job.Page = TUniqueFd();
        if (!Job.File.empty())
            std::remove(Job.File.c_str());
        Report(Error);
        if (!Error.empty())
            CleanUp(Dest);
        Finished = true;
    }
};

TQtJobSubmission::TQtJobSubmission(TQtJob Job, QObject* Receiver, std::function<void(const std::string&)> Done)
    : State(std::make_shared<TState>())
{
    State->Job = std::move(Job);
    State->Receiver = Receiver;
    State->Done = std::move(Done);
    State->Silence.Bound = SpoolerAnswerBound;
    State->Server = ServerForMessages(State->Job.Server, State->Job.Port);
    const std::size_t Slash = State->Job.Printer.find('/');
    State->Name = State->Job.Printer.substr(0, Slash);
    State->Instance = Slash == std::string::npos ? std::string() : State->Job.Printer.substr(Slash + 1);
    Worker = std::thread([Shared = State] { Shared->Run(); });
}

TQtJobSubmission::~TQtJobSubmission()
{
    State->Exiting = true;
    if (Worker.joinable())
        Worker.join();
    // What the server did not let the job withdraw stays queued until the server drops it (if ever):
    // the user is told before the program ends.
    if (State->JobId > 0 || State->CreateSent)
        std::fputs(NotWithdrawnNotice(State->Job.Printer, State->Server, State->JobId).c_str(), stderr);
}

bool TQtJobSubmission::Finished() const
{
    return State->Finished.load();
}
