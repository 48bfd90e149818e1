#pragma once
// The print helper's requests to the print server, each plain and synchronous on a connection of its own:
// the question before the set-up dialog, the hand-over of a page, and the withdrawal of a job whose answer
// was lost. None of them bounds its waits: the program bounds the helper by its lifetime (QtPrintProcess.h).
//
// The page goes as one Print-Job request that carries the document: a server that stops while it reads
// the request, and goes on later, drops the request cut short, so a hand-over given up part-way leaves no
// job behind. The job arrives held, named after the page, and is released once the server has told its id.

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The print server libcups is set to, read once where printing starts.
struct TPrintServer
{
    std::string Host;   // cupsServer(): a host name, host:port, or the path of a local socket
    int Port = 631;     // ippPort()
    int Encryption = 0; // cupsEncryption(), an http_encryption_t
    // The server as messages name it: empty for the local one (a local socket or this machine), else Host
    // with ":Port" when Port is not IPP's own (631) and Host names none.
    std::string Shown;
};
TPrintServer CurrentPrintServer();

// Asks Server about Printer (a queue's name, "/instance" included) or, when Printer is empty, which
// printer is its default, and returns the printer's name. Throws TPrinterError: NoDefaultPrinter when the
// server has none, ServerNotRunning when it cannot be reached, NoSuchPrinter when it does not know Printer,
// NoAnswer when the connection timed out, and the server's own words for anything else.
std::string AskForPrinter(const TPrintServer& Server, const std::string& Printer);

// One page to hand over.
struct TPageJob
{
    std::string Printer; // the queue's name, "/instance" included when one was chosen
    std::string Name;    // the job's name and the document's, by which a lost job is found again
    std::vector<std::pair<std::string, std::string>> Options;
    int Page = -1; // the finished PDF, open for reading from its start
};

// The steps a hand-over of the job JobName reports as it goes: a piece of the page went (Piece), the whole
// request is with the server and its answer is awaited (Sent), the server made the job JobId, held (Held),
// the job is released and prints (Released).
enum class THandOverStep
{
    Piece,
    Sent,
    Held,
    Released,
};
using THandOverReport = std::function<void(THandOverStep Step, const std::string& JobName, int JobId)>;

// Hands Job to Server, reporting each step. Throws TPrinterError naming Job.Printer: ServerNotRunning,
// NoSuchPrinter, ServerWentAway, NoAnswer, PageNotFinished (the page file cannot be read), or the server's
// own words. After Sent a failure may leave the job on the server: held, of the name Job.Name, and of id
// JobId once Held was reported.
void HandOver(const TPrintServer& Server, const TPageJob& Job, const THandOverReport& Report);

// A job whose answer was lost: Name on queue Printer, JobId when the server told it (else 0).
struct TLostJob
{
    std::string Printer;
    std::string Name;
    int JobId = 0;
};
// Withdraws Job from Server: by its id when known, else every held job of this user on the queue of that
// name. True once the server answered (the job is withdrawn, or was never made); false when it could not
// be reached or did not answer.
bool Withdraw(const TPrintServer& Server, const TLostJob& Job);
