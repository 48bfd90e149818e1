/*
 * Turns the outcome of a connection or request into the text the user reads. ServerForMessages
 * reduces the server to the name to show, and the other functions take that name, an empty one
 * standing for this machine. Both failure functions test for a given-up wait before they look at
 * what libcups reports, so silence is told as silence.
 */
#include "platform/qt/QtSpoolerMessages.h"

#include "platform/Errors.h"
#include "platform/Messages.h"

#include <cerrno>

std::string ServerForMessages(const std::string& Server, int Port)
{
    if (Server.empty() || Server.front() == '/')
        return {};
    // libcups keeps the port apart from the host; a host given with its port keeps it.
    const std::size_t Colon = Server.rfind(':');
    // A bracketed address has a port only when a colon follows the bracket; any other name has one
    // only when it holds a single colon. "[::1]:8631" is cut to "[::1]", while a bare "::1" stays
    // whole.
    const bool HasPort =
        Colon != std::string::npos && (Server.front() == '[' ? Server.rfind(']') < Colon : Server.find(':') == Colon);
    const std::string Host = HasPort ? Server.substr(0, Colon) : Server;
    if (Host == "localhost" || Host == "127.0.0.1" || Host == "[::1]" || Host == "::1")
        return {};
    if (HasPort || Port == IPP_PORT || Port <= 0)
        return Server;
    return Server + ":" + std::to_string(Port);
}

std::string NotConnectedMessage(const std::string& Printer, const std::string& Server, int Errno, bool GaveUp)
{
    if (Errno == ETIMEDOUT || GaveUp)
        return TPrinterError::NoAnswer(Printer, Server).what();
    return TPrinterError::ServerNotRunning(Printer, Server).what();
}

std::string RequestFailedMessage(const std::string& Printer, const std::string& Server, bool GaveUp, http_t* Http,
                                 const std::function<bool()>& Reachable)
{
    if (GaveUp)
        return TPrinterError::NoAnswer(Printer, Server).what();
    const ipp_status_t Status = cupsLastError();
    if (Status == IPP_STATUS_ERROR_NOT_FOUND)
        return TPrinterError::NoSuchPrinter(Printer, Server).what();
    const int Error = httpError(Http);
    // These statuses do not tell a lost connection from a refusal. With no error on Http, a new
    // attempt through Reachable() decides: if it succeeds, the libcups text below is used.
    const bool Transport = Error != 0 || Status == IPP_STATUS_ERROR_INTERNAL ||
                           Status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || Status == IPP_STATUS_OK;
    // A server that is gone cannot be reached anew; one that is still there said something.
    if (Transport && (!Reachable() || Error != 0))
        return TPrinterError::ServerWentAway(Printer, Server).what();
    return TPrinterError::FromSystem(cupsLastErrorString()).what();
}

// The commands quoted need the queue without its instance: printer "office/draft" with job 12
// gives "office-12". Without an id the user is pointed to the queue's list instead.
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
