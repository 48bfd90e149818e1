#include "platform/qt/QtHandOver.h"

#include "platform/Errors.h"
#include "platform/Printer.h"
#include "platform/qt/PrintChannel.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// The document is written in pieces of this size.
constexpr std::size_t PieceSize = 64 * 1024;

std::string ShownServer(const std::string& Host, int Port)
{
    if (Host.empty() || Host.front() == '/')
        return {};
    // libcups keeps the port apart from the host; a host given with its port keeps it.
    const std::size_t Colon = Host.rfind(':');
    const bool HasPort =
        Colon != std::string::npos && (Host.front() == '[' ? Host.rfind(']') < Colon : Host.find(':') == Colon);
    const std::string Name = HasPort ? Host.substr(0, Colon) : Host;
    if (Name == "localhost" || Name == "127.0.0.1" || Name == "[::1]" || Name == "::1")
        return {};
    if (HasPort || Port == IPP_PORT || Port <= 0)
        return Host;
    return Host + ":" + std::to_string(Port);
}

struct TCloseHttp
{
    void operator()(http_t* Http) const { httpClose(Http); }
};
struct TFreeDest
{
    void operator()(cups_dest_t* Dest) const { cupsFreeDests(1, Dest); }
};
struct TDeleteIpp
{
    void operator()(ipp_t* Ipp) const { ippDelete(Ipp); }
};
using THttp = std::unique_ptr<http_t, TCloseHttp>;
using TDest = std::unique_ptr<cups_dest_t, TFreeDest>;
using TIpp = std::unique_ptr<ipp_t, TDeleteIpp>;

// A connection of its own to Server; throws the failure naming Printer (empty: the server alone) when
// none can be made. The connection is given as long as the program gives the helper's silence: past
// that the program ends the helper anyway.
THttp Connect(const TPrintServer& Server, const std::string& Printer)
{
    http_t* Http = httpConnect2(Server.Host.c_str(), Server.Port, nullptr, AF_UNSPEC,
                                static_cast<http_encryption_t>(Server.Encryption), 1,
                                static_cast<int>(PrintSilenceBound().count()), nullptr);
    if (!Http) {
        if (errno == ETIMEDOUT)
            throw TPrinterError::NoAnswer(Printer, Server.Shown);
        throw TPrinterError::ServerNotRunning(Printer, Server.Shown);
    }
    return THttp(Http);
}

// The failure of a request about Printer on the open connection Http.
TPrinterError Failed(const TPrintServer& Server, const std::string& Printer, http_t* Http)
{
    const int Error = httpError(Http);
    if (Error == ETIMEDOUT)
        return TPrinterError::NoAnswer(Printer, Server.Shown);
    const ipp_status_t Status = cupsLastError();
    if (Status == IPP_STATUS_ERROR_NOT_FOUND)
        return TPrinterError::NoSuchPrinter(Printer, Server.Shown);
    // A request that failed on its connection, or ended with no answer at all (libcups then still says
    // "successful-ok"), lost its server: the server's own words are only those of an answer.
    if (Error != 0 || Status == IPP_STATUS_OK)
        return TPrinterError::ServerWentAway(Printer, Server.Shown);
    if (Status == IPP_STATUS_ERROR_INTERNAL || Status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        // libcups says these for a server it lost as well: a server that is gone cannot be reached anew,
        // one that is still there said them itself.
        http_t* Again = httpConnect2(Server.Host.c_str(), Server.Port, nullptr, AF_UNSPEC,
                                     static_cast<http_encryption_t>(Server.Encryption), 1, 1000, nullptr);
        if (!Again)
            return TPrinterError::ServerWentAway(Printer, Server.Shown);
        httpClose(Again);
    }
    return TPrinterError::FromSystem(cupsLastErrorString());
}

// The failure of the page's request on Http, which failed or ended: the server's words when it answered
// (a refusal may come before the whole page), else the server did not answer or went away.
TPrinterError PageFailed(const TPrintServer& Server, const std::string& Printer, http_t* Http, ipp_t* Answer)
{
    if (Answer && ippGetStatusCode(Answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ippGetStatusCode(Answer) == IPP_STATUS_ERROR_NOT_FOUND)
            return TPrinterError::NoSuchPrinter(Printer, Server.Shown);
        return TPrinterError::FromSystem(cupsLastErrorString());
    }
    if (httpError(Http) == ETIMEDOUT)
        return TPrinterError::NoAnswer(Printer, Server.Shown);
    return TPrinterError::ServerWentAway(Printer, Server.Shown);
}

// The named destination; throws NoSuchPrinter when the server answers without one.
TDest NamedDest(const TPrintServer& Server, const std::string& Printer, http_t* Http)
{
    const auto [Queue, Instance] = SplitPrinterName(Printer);
    TDest Dest(cupsGetNamedDest(Http, Queue.c_str(), Instance.empty() ? nullptr : Instance.c_str()));
    if (Dest)
        return Dest;
    // Asked by name, the server answers a missing queue with nothing, or with "not found".
    if (httpError(Http) == 0 && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        throw TPrinterError::NoSuchPrinter(Printer, Server.Shown);
    throw Failed(Server, Printer, Http);
}

std::string PrinterUri(const cups_dest_t& Dest)
{
    if (const char* Uri = cupsGetOption("printer-uri-supported", Dest.num_options, Dest.options))
        return Uri;
    char Assembled[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, Assembled, sizeof Assembled, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", Dest.name);
    return Assembled;
}

std::string ResourceOf(const std::string& Uri, const cups_dest_t& Dest)
{
    char Scheme[32], User[256], Host[HTTP_MAX_HOST], Resource[HTTP_MAX_URI];
    int Port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, Uri.c_str(), Scheme, sizeof Scheme, User, sizeof User, Host, sizeof Host,
                        &Port, Resource, sizeof Resource) >= HTTP_URI_STATUS_OK)
        return Resource;
    return std::string("/printers/") + Dest.name;
}

// The held Print-Job request for Job on the queue of Uri.
TIpp HeldPrintJob(const std::string& Uri, const TPageJob& Job)
{
    TIpp Request(ippNewRequest(IPP_OP_PRINT_JOB));
    ippAddString(Request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri.c_str());
    ippAddString(Request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(Request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, Job.Name.c_str());
    ippAddString(Request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, Job.Name.c_str());
    ippAddString(Request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_AUTO);
    cups_option_t* Encoded = nullptr;
    int Count = 0;
    for (const auto& [Name, Value] : Job.Options)
        Count = cupsAddOption(Name.c_str(), Value.c_str(), Count, &Encoded);
    cupsEncodeOptions2(Request.get(), Count, Encoded, IPP_TAG_OPERATION);
    cupsEncodeOptions2(Request.get(), Count, Encoded, IPP_TAG_JOB);
    cupsFreeOptions(Count, Encoded);
    ippAddString(Request.get(), IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
    return Request;
}

bool JobRequest(http_t* Http, ipp_op_t Operation, const std::string& Uri, int Id)
{
    ipp_t* Request = ippNewRequest(Operation);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri.c_str());
    ippAddInteger(Request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", Id);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(Http, Request, "/jobs/"));
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

TPrintServer CurrentPrintServer()
{
    TPrintServer Server;
    Server.Host = cupsServer();
    Server.Port = ippPort();
    Server.Encryption = static_cast<int>(cupsEncryption());
    Server.Shown = ShownServer(Server.Host, Server.Port);
    return Server;
}

std::string AskForPrinter(const TPrintServer& Server, const std::string& Printer)
{
    const THttp Http = Connect(Server, Printer);
    std::string Name = Printer;
    if (Name.empty()) {
        const char* Default = cupsGetDefault2(Http.get());
        if (!Default || !*Default) {
            if (httpError(Http.get()) != 0)
                throw Failed(Server, Name, Http.get());
            throw TPrinterError::NoDefaultPrinter();
        }
        Name = Default;
    }
    NamedDest(Server, Name, Http.get());
    return Name;
}

void HandOver(const TPrintServer& Server, const TPageJob& Job, const THandOverReport& Report)
{
    const THttp Connection = Connect(Server, Job.Printer);
    http_t* Http = Connection.get();
    const TDest Dest = NamedDest(Server, Job.Printer, Http);
    const std::string Uri = PrinterUri(*Dest);
    const std::string Resource = ResourceOf(Uri, *Dest);
    const TIpp Print = HeldPrintJob(Uri, Job);
    // A request that stops on the way is answered by now if the server refused it, else never.
    const auto Stopped = [&] {
        const TIpp Early(cupsGetResponse(Http, Resource.c_str()));
        return PageFailed(Server, Job.Printer, Http, Early.get());
    };
    if (cupsSendRequest(Http, Print.get(), Resource.c_str(), CUPS_LENGTH_VARIABLE) != HTTP_STATUS_CONTINUE)
        throw Stopped();
    std::vector<char> Piece(PieceSize);
    for (;;) {
        const ssize_t Got = ::read(Job.Page, Piece.data(), Piece.size());
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            throw TPrinterError::PageNotFinished(std::strerror(errno));
        if (Got == 0)
            break;
        if (cupsWriteRequestData(Http, Piece.data(), static_cast<std::size_t>(Got)) != HTTP_STATUS_CONTINUE)
            throw Stopped();
        Report(THandOverStep::Piece, Job.Name, 0);
    }
    // Until here a failure leaves the server a request cut short, which it drops: from here it may hold
    // the whole of it and make the job however late it reads it.
    Report(THandOverStep::Sent, Job.Name, 0);
    const TIpp Response(cupsGetResponse(Http, Resource.c_str()));
    ipp_attribute_t* Id = Response ? ippFindAttribute(Response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    const int JobId = Id ? ippGetInteger(Id, 0) : 0;
    if (JobId > 0)
        Report(THandOverStep::Held, Job.Name, JobId);
    if (!Response || ippGetStatusCode(Response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE || JobId <= 0)
        throw PageFailed(Server, Job.Printer, Http, Response.get());
    if (!JobRequest(Http, IPP_OP_RELEASE_JOB, Uri, JobId))
        throw Failed(Server, Job.Printer, Http);
    Report(THandOverStep::Released, Job.Name, JobId);
}

bool Withdraw(const TPrintServer& Server, const TLostJob& Job)
{
    http_t* Made = httpConnect2(Server.Host.c_str(), Server.Port, nullptr, AF_UNSPEC,
                                static_cast<http_encryption_t>(Server.Encryption), 1, 5000, nullptr);
    if (!Made)
        return false;
    const THttp Http(Made);
    const std::string Queue = SplitPrinterName(Job.Printer).Queue;
    char Uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, Uri, sizeof Uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     Queue.c_str());
    if (Job.JobId > 0) {
        JobRequest(Http.get(), IPP_OP_CANCEL_JOB, Uri, Job.JobId);
        return httpError(Http.get()) == 0 &&
               (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ||
                cupsLastError() == IPP_STATUS_ERROR_NOT_POSSIBLE);
    }
    cups_job_t* Jobs = nullptr;
    const int Count = cupsGetJobs2(Http.get(), &Jobs, Queue.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
    bool Answered = Count >= 0 && httpError(Http.get()) == 0;
    for (int I = 0; I < Count; ++I) {
        if (Jobs[I].state == IPP_JSTATE_HELD && Jobs[I].title && Job.Name == Jobs[I].title) {
            JobRequest(Http.get(), IPP_OP_CANCEL_JOB, Uri, Jobs[I].id);
            Answered = Answered && httpError(Http.get()) == 0;
        }
    }
    cupsFreeJobs(Count, Jobs);
    return Answered;
}
