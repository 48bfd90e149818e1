#pragma once
// The printer object a page is printed on (PrintCalendarPage): the print helper's own over Qt, and a
// recording one in the tests.

#include "platform/Canvas.h"

class TPrinter
{
public:
    virtual ~TPrinter() = default;
    // The printable area in device pixels.
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    // Starts a document and its first page. Throws TPrinterError::PrintingInProgress when a job is open.
    virtual void BeginDoc() = 0;
    // Ends the page and the document and hands it to the spooler. Throws when the page cannot be
    // finished; a printer that hands the page over after returning stays Printing() until the spooler
    // has it, and shows a failure of the hand-over in the error box.
    virtual void EndDoc() = 0;
    // Drops the open job: nothing reaches the queue.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // The page of the open job; the same object every time.
    virtual TCanvas& Canvas() = 0;
};
