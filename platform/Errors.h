#pragma once
// The failures the user is told of. Each is an exception derived from TCalendarError whose what() is
// exactly the text the error box shows, worded in a static factory next to its class (Errors.cpp holds
// every text); a call site picks the factory for its cause. Taken from outside are only the print
// system's answers, passed on unchanged (TPrinterError::FromSystem), and the system's text for a rare
// file error (TFileError::FromErrno).

#include <cstdint>
#include <stdexcept>
#include <string>

// The base of every failure the user is told of: the conversions, the files, the bitmap reader, the
// printer, and the holiday-file command's own (tools/holidays/ToolErrors.h).
class TCalendarError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A text that is no whole number, or a number that is no valid year.
class TConvertError : public TCalendarError
{
public:
    using TCalendarError::TCalendarError;
    // Text is no whole number; Text is a whole number outside 1..65535. Both quote Text.
    static TConvertError NotAnInteger(const std::string& Text);
    static TConvertError NotAValidYear(const std::string& Text);
};

// Text-file failures, worded by cause.
class TFileError : public TCalendarError
{
public:
    using TCalendarError::TCalendarError;
    static TFileError FileNotFound();
    static TFileError PathNotFound(); // a folder on the way is missing
    static TFileError AccessDenied();
    static TFileError IsAFolder();
    static TFileError NotARegularFile(); // a FIFO, a device, a socket
    static TFileError ReadFailed();
    // A holiday file larger than the loading reads; quotes Path.
    static TFileError TooLargeForHolidays(const std::string& Path);
    // The message for an errno value from open() or read(); falls back to strerror's text.
    static TFileError FromErrno(int Errno);
};

// Bitmap reader failures.
class TBitmapError : public TCalendarError
{
public:
    using TCalendarError::TCalendarError;
    static TBitmapError CannotOpen(const std::string& Path); // names Path
    static TBitmapError NotValid();                          // no bitmap the reader decodes
    static TBitmapError StreamRead();                        // the file ends early
};

// What a printer failure stands for: the window tells some of them apart (a printer that no longer
// exists is forgotten), and a failure crosses from the print helper to the window as its cause and its
// text (windows never parse a text).
enum class TPrinterCause : std::uint8_t
{
    NoDefaultPrinter,
    PrintingInProgress,
    NotPrinting,
    NotValid,
    NoAnswer,
    NoSuchPrinter,
    ServerNotRunning,
    ServerWentAway,
    System, // what the print system said, passed on unchanged
    PageNotFinished,
    SupportNotLoaded,
    HelperEnded,
    CalendarDoesNotFit,
    Picture, // the picture file Print checks (a TBitmapError's text), carried across as a printer failure
};

// Printer object failures.
class TPrinterError : public TCalendarError
{
public:
    TPrinterError(TPrinterCause Cause, const std::string& Text) : TCalendarError(Text), Why(Cause) {}
    TPrinterCause Cause() const { return Why; }
    static TPrinterError NoDefaultPrinter();   // the system has no printer
    static TPrinterError PrintingInProgress(); // a job is still open
    static TPrinterError NotPrinting();        // the page is drawn on with no job open
    static TPrinterError NotValid();           // the printer chosen cannot be printed on
    // The failures of handing a job to the spooler. Each names the printer, and the print server as well
    // when Server is not the local one (Server empty); before a printer is known, the print server alone.
    static TPrinterError NoAnswer(const std::string& Printer, const std::string& Server);
    static TPrinterError NoSuchPrinter(const std::string& Printer, const std::string& Server);
    static TPrinterError ServerNotRunning(const std::string& Printer, const std::string& Server);
    static TPrinterError ServerWentAway(const std::string& Printer, const std::string& Server);
    // A message from the spooler or the print system, passed on unchanged.
    static TPrinterError FromSystem(const std::string& Message);
    // The print engine failed to end the page, with the system's words for the Cause when known.
    static TPrinterError PageNotFinished(const std::string& Cause);
    // The print helper cannot be started, or ended without a word, for Reason.
    static TPrinterError SupportNotLoaded(const std::string& Reason);
    // The print helper ended in the middle of a command, as How says ("killed by signal 11").
    static TPrinterError HelperEnded(const std::string& How);
    // The calendar would not lie inside the printable area; the text offers the remedies that can help:
    // the small type (OfferSmallType), larger paper, portrait orientation (OfferPortrait).
    static TPrinterError CalendarDoesNotFit(bool OfferSmallType, bool OfferPortrait);

private:
    TPrinterCause Why;
};
