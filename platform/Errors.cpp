/*
 * Words the failures the error box shows: a factory builds its exception and returns it, and the
 * throw is left to the caller. Conversion, file and bitmap failures carry just their text, while a
 * printer failure pairs its text with a TPrinterCause, so a receiver can tell failures apart
 * without reading the words. Most printer texts are put together from names that may be empty, and
 * the empty ones are left out together with the words around them. Two factories can hand over to
 * others: FromErrno to the fixed file texts, and ServerNotRunning to NoDefaultPrinter.
 */
#include "platform/Errors.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

TConvertError TConvertError::NotAnInteger(const std::string& Text)
{
    // For the text 20x7 the message reads: '20x7' is not a valid integer value.
    return TConvertError("'" + Text + "' is not a valid integer value");
}

TConvertError TConvertError::NotAValidYear(const std::string& Text)
{
    return TConvertError("'" + Text + "' is not a valid year (1 to 65535)");
}

TFileError TFileError::FileNotFound()
{
    return TFileError("File not found");
}
TFileError TFileError::PathNotFound()
{
    return TFileError("Path not found");
}
TFileError TFileError::AccessDenied()
{
    return TFileError("File access denied");
}
TFileError TFileError::IsAFolder()
{
    return TFileError("Is a folder, not a file");
}
TFileError TFileError::NotARegularFile()
{
    return TFileError("Not a regular file");
}
TFileError TFileError::ReadFailed()
{
    return TFileError("Disk read error");
}

TFileError TFileError::TooLargeForHolidays(const std::string& Path)
{
    return TFileError("'" + Path + "' is too large for a holiday file");
}

// Takes the number as an argument instead of reading errno itself, so a caller can save it before
// a clean-up call such as close() overwrites it.
TFileError TFileError::FromErrno(int Errno)
{
    switch (Errno) {
    case ENOENT:
        return FileNotFound();
    // A part of the path that should be a folder is something else, so the fault lies in the path
    // and not in the last name.
    case ENOTDIR:
        return PathNotFound();
    case EACCES:
    case EPERM:
        return AccessDenied();
    case EISDIR:
        return IsAFolder();
    case EIO:
        return ReadFailed();
    default:
        // strerror may reuse its buffer on a later call; the exception keeps its own copy of the
        // text.
        return TFileError(std::strerror(Errno));
    }
}

TBitmapError TBitmapError::CannotOpen(const std::string& Path)
{
    return TBitmapError("Cannot open file " + Path);
}
TBitmapError TBitmapError::NotValid()
{
    return TBitmapError("Bitmap image is not valid");
}
TBitmapError TBitmapError::StreamRead()
{
    return TBitmapError("Stream read error");
}

TPrinterError TPrinterError::NoDefaultPrinter()
{
    return TPrinterError(TPrinterCause::NoDefaultPrinter, "There is no default printer currently selected");
}
TPrinterError TPrinterError::PrintingInProgress()
{
    return TPrinterError(TPrinterCause::PrintingInProgress, "Printing in progress");
}
TPrinterError TPrinterError::NotPrinting()
{
    return TPrinterError(TPrinterCause::NotPrinting, "Printer is not currently printing");
}
TPrinterError TPrinterError::NotValid()
{
    return TPrinterError(TPrinterCause::NotValid, "Printer selected is not valid");
}
namespace {
// An empty Name would come out as two bare quotes, so callers test an optional name before they
// quote it.
std::string Quoted(const std::string& Name)
{
    return "\"" + Name + "\"";
}
} // namespace

TPrinterError TPrinterError::NoAnswer(const std::string& Printer, const std::string& Server)
{
    // No printer is known yet. The space after the server's name belongs to the optional part, so
    // an empty Server leaves no double space: The print server did not answer.
    if (Printer.empty())
        return TPrinterError(TPrinterCause::NoAnswer,
                             "The print server " + (Server.empty() ? "" : Quoted(Server) + " ") + "did not answer.");
    // Printer laser on Server alpha gives: The printer "laser" on "alpha" did not answer. With an
    // empty Server the middle part drops out.
    return TPrinterError(TPrinterCause::NoAnswer, "The printer " + Quoted(Printer) +
                                                      (Server.empty() ? "" : " on " + Quoted(Server)) +
                                                      " did not answer.");
}
TPrinterError TPrinterError::NoSuchPrinter(const std::string& Printer, const std::string& Server)
{
    // Expects a printer name; only the server is optional here.
    return TPrinterError(TPrinterCause::NoSuchPrinter, "The printer " + Quoted(Printer) + " no longer exists" +
                                                           (Server.empty() ? "" : " on " + Quoted(Server)) + ".");
}
TPrinterError TPrinterError::ServerNotRunning(const std::string& Printer, const std::string& Server)
{
    // With neither name there is nothing to report on, so the result is NoDefaultPrinter, its
    // cause included: a receiver testing for ServerNotRunning does not match it.
    if (Printer.empty())
        return Server.empty() ? NoDefaultPrinter()
                              : TPrinterError(TPrinterCause::ServerNotRunning,
                                              "The print server " + Quoted(Server) + " cannot be reached.");
    // An empty Server is the local one, which is said to be not running; a named one can only be
    // said to be out of reach.
    if (Server.empty())
        return TPrinterError(TPrinterCause::ServerNotRunning,
                             "The print server of the printer " + Quoted(Printer) + " is not running.");
    return TPrinterError(TPrinterCause::ServerNotRunning, "The print server " + Quoted(Server) + " of the printer " +
                                                              Quoted(Printer) + " cannot be reached.");
}
TPrinterError TPrinterError::ServerWentAway(const std::string& Printer, const std::string& Server)
{
    return TPrinterError(TPrinterCause::ServerWentAway,
                         "The print server " + (Server.empty() ? "" : Quoted(Server) + " ") + "of the printer " +
                             Quoted(Printer) + " went away during the job.");
}
TPrinterError TPrinterError::FromSystem(const std::string& Message)
{
    return TPrinterError(TPrinterCause::System, Message);
}
TPrinterError TPrinterError::PageNotFinished(const std::string& Cause)
{
    // The colon comes with the cause, so an empty Cause leaves a text that ends at "finished".
    return TPrinterError(TPrinterCause::PageNotFinished,
                         "The page could not be finished" + (Cause.empty() ? "" : ": " + Cause));
}
TPrinterError TPrinterError::SupportNotLoaded(const std::string& Reason)
{
    return TPrinterError(TPrinterCause::SupportNotLoaded, "The print support could not be loaded: " + Reason);
}
TPrinterError TPrinterError::HelperEnded(const std::string& How)
{
    return TPrinterError(TPrinterCause::HelperEnded, "The print helper ended before the page was printed: " + How);
}

TPrinterError TPrinterError::CalendarDoesNotFit(bool OfferSmallType, bool OfferPortrait)
{
    // Larger paper is offered whatever the flags say, so the list has one to three entries and the
    // advice is never empty.
    std::vector<std::string> Remedies;
    if (OfferSmallType)
        Remedies.emplace_back("A6");
    Remedies.emplace_back("larger paper");
    if (OfferPortrait)
        Remedies.emplace_back("portrait orientation");
    std::string Advice;
    for (std::size_t Index = 0; Index < Remedies.size(); ++Index) {
        // The last entry is joined with "or", the ones between with a comma. One entry gives
        // "larger paper", two give "A6 or larger paper", three give "A6, larger paper or portrait
        // orientation".
        if (Index > 0)
            Advice += Index + 1 == Remedies.size() ? " or " : ", ";
        Advice += Remedies[Index];
    }
    return TPrinterError(TPrinterCause::CalendarDoesNotFit,
                         "The calendar does not fit on this page: choose " + Advice + ".");
}
