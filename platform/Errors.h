#pragma once
// The failures of platform operations. Every failure is an exception derived from TPlatformError whose
// what() is exactly the text the user sees in the error box. Messages are built only in the static
// factories below; call sites never format messages themselves.

#include <stdexcept>
#include <string>

class TPlatformError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A text that is no whole number, or a number that is no valid year.
class TConvertError : public TPlatformError
{
public:
    using TPlatformError::TPlatformError;
    // "'<Text>' is not a valid integer value"
    static TConvertError NotAnInteger(const std::string& Text);
    // "'<Text>' is not a valid year (1 to 65535)"
    static TConvertError NotAValidYear(const std::string& Text);
};

// Text-file failures, worded by cause.
class TFileError : public TPlatformError
{
public:
    using TPlatformError::TPlatformError;
    static TFileError FileNotFound();    // "File not found"
    static TFileError PathNotFound();    // "Path not found": a folder on the way is missing
    static TFileError AccessDenied();    // "File access denied"
    static TFileError IsAFolder();       // "Is a folder, not a file"
    static TFileError NotARegularFile(); // "Not a regular file" (a FIFO, a device, a socket)
    static TFileError ReadFailed();      // "Disk read error"
    // "'<Path>' is too large for a holiday file"
    static TFileError TooLargeForHolidays(const std::string& Path);
    // The message for an errno value from open() or read(); falls back to strerror's text.
    static TFileError FromErrno(int Errno);
};

// Bitmap reader failures.
class TBitmapError : public TPlatformError
{
public:
    using TPlatformError::TPlatformError;
    static TBitmapError CannotOpen(const std::string& Path); // "Cannot open file <Path>"
    static TBitmapError NotValid();                          // "Bitmap image is not valid"
    static TBitmapError StreamRead();                        // "Stream read error"
};

// Printer object failures.
class TPrinterError : public TPlatformError
{
public:
    using TPlatformError::TPlatformError;
    static TPrinterError NoDefaultPrinter();   // "There is no default printer currently selected"
    static TPrinterError PrintingInProgress(); // "Printing in progress"
    static TPrinterError NotPrinting();        // "Printer is not currently printing"
    static TPrinterError NotValid();           // "Printer selected is not valid"
    // The failures of handing a job to the spooler, each naming the printer, and the print server as
    // well when Server is not the local one (Server empty):
    // "The printer "<Printer>" did not answer." / "The printer "<Printer>" on "<Server>" did not answer.";
    // with no printer known yet: "The print server did not answer." / "The print server "<Server>" did not
    // answer."
    static TPrinterError NoAnswer(const std::string& Printer, const std::string& Server);
    // "The printer "<Printer>" no longer exists." / "... no longer exists on "<Server>"."
    static TPrinterError NoSuchPrinter(const std::string& Printer, const std::string& Server);
    // "The print server of the printer "<Printer>" is not running." /
    // "The print server "<Server>" of the printer "<Printer>" cannot be reached."; with no printer known
    // yet: NoDefaultPrinter's message / "The print server "<Server>" cannot be reached."
    static TPrinterError ServerNotRunning(const std::string& Printer, const std::string& Server);
    // "The print server of the printer "<Printer>" went away during the job." /
    // "The print server "<Server>" of the printer "<Printer>" went away during the job."
    static TPrinterError ServerWentAway(const std::string& Printer, const std::string& Server);
    // A message from the spooler or the print system, passed on unchanged.
    static TPrinterError FromSystem(const std::string& Message);
    // "The page could not be finished: <Cause>" (the system's words for what failed, such as "No space
    // left on device"); without a cause known, "The page could not be finished".
    static TPrinterError PageNotFinished(const std::string& Cause);
    // "The print support could not be loaded: <Reason>"
    static TPrinterError SupportNotLoaded(const std::string& Reason);
    // "The calendar does not fit on this page: choose " then the remedies that can help, joined by ", "
    // and a final " or ": "A6" when OfferSmallType, "larger paper" always, "portrait orientation" when
    // OfferPortrait; then ".".
    static TPrinterError CalendarDoesNotFit(bool OfferSmallType, bool OfferPortrait);
};
