#include "platform/qt/QtJobSubmission.h"

#include "platform/Errors.h"
#include "platform/qt/QtPrintJobRequest.h"
#include "platform/qt/QtSpoolerMessages.h"

#include <cups/cups.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace {
// The document is written in pieces of this size.
constexpr std::size_t PieceSize = 64 * 1024;
} // namespace

// The job's own copy of its destination, for cancelling after a failure.
struct TQtJobSubmission::TOwnDest
{
    cups_dest_t* Dest = nullptr;
    ~TOwnDest()
    {
        if (Dest)
            cupsFreeDests(1, Dest);
    }
};

TQtJobSubmission::TQtJobSubmission(TQtJob NewJob) : Job(std::move(NewJob))
{
    Silence.Bound = SpoolerAnswerBound;
    Server = ServerForMessages(Job.Address.Server, Job.Address.Port);
    const std::size_t Slash = Job.Printer.find('/');
    Queue = Job.Printer.substr(0, Slash);
    Instance = Slash == std::string::npos ? std::string() : Job.Printer.substr(Slash + 1);
}

TQtJobSubmission::~TQtJobSubmission()
{
    Stop = true;
    if (Worker.joinable())
        Worker.join();
    // What the server did not let the job withdraw stays queued until the server drops it (if ever):
    // the user is told before the program ends.
    if (Left.JobId > 0 || Left.CreateSent)
        std::fputs(NotWithdrawnNotice(Job.Printer, Server, Left.JobId).c_str(), stderr);
}

void TQtJobSubmission::Start()
{
    assert(!Worker.joinable() && "a submission starts once");
    Worker = std::thread([this] { Run(); });
}

bool TQtJobSubmission::Done() const
{
    return Over.load();
}

std::string TQtJobSubmission::Failed(http_t* Http)
{
    return RequestFailedMessage(Job.Printer, Server, Silence.GaveUp, Http, [this] {
        const TSpoolerConnection Probe(Job.Address, std::chrono::milliseconds(1000), Silence);
        return Probe.Connected();
    });
}

std::string TQtJobSubmission::Submit(TOwnDest& Dest)
{
    // libcups asks this thread's default connection too (for the default printer, while looking up the
    // named one): it goes to the same server and its waits are bounded alike.
    cupsSetServer(Job.Address.Server.c_str());
    ippSetPort(Job.Address.Port);
    cupsSetEncryption(static_cast<http_encryption_t>(Job.Address.Encryption));
    WatchDefaultConnection(Silence);

    Silence.Mark();
    const TSpoolerConnection Connection(Job.Address, Silence.Bound, Silence);
    if (!Connection.Connected())
        return NotConnectedMessage(Job.Printer, Server, Connection.ConnectError(), Silence.GaveUp);
    http_t* Http = Connection.Get();

    TQtDestinationCache& Cache = *Job.Cache;
    const std::lock_guard Held(Cache.Lock);
    const std::string Key = Job.Address.Server + "\n" + std::to_string(Job.Address.Port) + "\n" + Job.Printer;
    switch (Cache.Find(Http, Key, Queue, Instance, Silence)) {
    case TQtDestinationCache::TAnswer::Found:
        break;
    case TQtDestinationCache::TAnswer::NoSuchPrinter:
        return TPrinterError::NoSuchPrinter(Job.Printer, Server).what();
    case TQtDestinationCache::TAnswer::Failed:
        return Failed(Http);
    }
    cupsCopyDest(Cache.Dest(), 0, &Dest.Dest);

    TPrintJobRequest Print;
    MakeHeldPrintJob(Print, *Dest.Dest, Job.Title, Job.DocumentName, Job.Options);
    if (Job.StepHook)
        Job.StepHook("create");
    Silence.Mark();
    Left.CreateSentAt = std::time(nullptr);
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
    // Until here a failure leaves the server a request cut short, which it drops: from here it may hold
    // the whole of it and make the job however late it reads it.
    Left.CreateSent = true;
    Silence.Mark();
    ipp_t* Response = cupsGetResponse(Http, Print.Resource.c_str());
    ipp_attribute_t* Id = Response ? ippFindAttribute(Response, "job-id", IPP_TAG_INTEGER) : nullptr;
    if (Id) {
        Left.JobId = ippGetInteger(Id, 0);
        Left.CreateSent = false;
    }
    ippDelete(Response);
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE || Left.JobId <= 0)
        return Failed(Http);
    Silence.Mark();
    if (!ReleaseJob(Http, Print.Uri, Left.JobId))
        return Failed(Http);
    // The spooler holds the whole file and prints it: nothing is left to cancel.
    Left.JobId = 0;
    return {};
}

void TQtJobSubmission::Run()
{
    // A silent server is not waited for once the owner ends: the job is cancelled instead.
    Silence.Stop = &Stop;
    if (!Job.Cache)
        Job.Cache = std::make_shared<TQtDestinationCache>();
    TOwnDest Dest;
    const std::string Error = Submit(Dest);
    // What the server said may be what failed (a printer since removed): the next job asks again. Only
    // the cancellation uses the destination from here, its own copy of it.
    if (!Error.empty()) {
        const std::lock_guard Held(Job.Cache->Lock);
        Job.Cache->Clear();
    }
    Job.Cache.reset();
    Job.Page = TUniqueFd();
    if (!Job.File.empty())
        std::remove(Job.File.c_str());
    emit Finished(QString::fromStdString(Error));
    if (!Error.empty())
        WithdrawLeftover(Job.Address, Dest.Dest, Queue, ListedJobName(Job.Title, Job.DocumentName), Left, Silence,
                         Stop);
    Over = true;
}
