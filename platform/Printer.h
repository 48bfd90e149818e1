#pragma once
// The printer object a page is printed on (PrintCalendarPage): the print helper's own over Qt, and a
// recording one in the tests.

#include "platform/Canvas.h"

#include <string>

// A printer's name as the print system gives it: its queue's name, then "/" and the instance's when one
// was chosen.
struct TPrinterName
{
    std::string Queue;
    std::string Instance; // empty: none
};
inline TPrinterName SplitPrinterName(const std::string& Printer)
{
    const std::size_t Slash = Printer.find('/');
    return {Printer.substr(0, Slash), Slash == std::string::npos ? std::string() : Printer.substr(Slash + 1)};
}

class TPrinter
{
public:
    virtual ~TPrinter() = default;
    // The printable area in device pixels.
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    // Starts a document and its first page. Throws TPrinterError::PrintingInProgress when a job is open.
    virtual void BeginDoc() = 0;
    // Ends the page and the document and hands it to the print server before it returns. Throws when the
    // page cannot be finished or the hand-over fails.
    virtual void EndDoc() = 0;
    // Drops the open job: nothing reaches the queue.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // The page of the open job; the same object every time.
    virtual TCanvas& Canvas() = 0;
};
