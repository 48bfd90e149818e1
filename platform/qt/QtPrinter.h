#pragma once
// The printer object over Qt Print Support and CUPS. Qt draws the page into a PDF file as its CUPS engine
// always does; EndDoc then hands the file to the spooler on a thread of its own (QtJobSubmission.h) and
// returns, so the window keeps painting while the job is handed over. Printing() stays true until the
// spooler holds the whole file; a failed hand-over is shown in the error box, naming the printer.

#include "platform/Printer.h"
#include "platform/qt/QtJobSubmission.h"
#include "platform/qt/QtPrintSupport.h"

#include <memory>
#include <string>

class QPrinter;

// The printer object over Qt, with what its set-up dialog (and the tests) use of it beyond TPrinter. The
// one who makes it holds it as this type: the Qt platform keeps the one it made (QtPlatform.h), so no
// one needs to find out by a cast what kind of printer object a TPrinter is.
class TQtPrinter : public TPrinter
{
public:
    // The QPrinter behind the printer object (the set-up dialog reads its settings), made on the first
    // call (which asks the print server for its default printer, the waits bounded).
    virtual QPrinter& Qt() = 0;
    // The name of the printer chosen so far, "/instance" included, found without asking the print
    // server: empty while none is.
    virtual std::string Chosen() const = 0;
    // Forgets the printer chosen so far (it no longer exists): the next Print starts from the system's
    // default printer again. Does nothing while a job is open.
    virtual void Forget() = 0;
    // Makes the printer of the choice the selected printer: the name of the default printer, on its
    // default paper, when there is none yet. Throws TPrinterError::NoDefaultPrinter when there is none to
    // select.
    virtual void Select() = 0;
    // Makes Chosen (a QPrinter in high resolution, as the set-up dialog returns it) the printer for the
    // next job and all later ones. While a job is open the change waits for its end.
    virtual void Adopt(std::unique_ptr<QPrinter> Chosen) = 0;
    // For tests: the hook each later job runs before each step of its hand-over (TSubmissionStepHook);
    // empty to run none. A job already under way keeps the hook it started with.
    virtual void SetStepHook(TSubmissionStepHook Hook) = 0;
};

// Makes the printer object for the system's default printer, on that queue's default paper. Asks the
// print server nothing and throws nothing: a missing printer is reported when a job or the set-up dialog
// needs one. A failure of a hand-over that ends after EndDoc has returned goes to ReportFailure, handed
// in so that the printer object reaches for nothing of the program's.
std::unique_ptr<TQtPrinter> MakeQtPrinter(TPrintFailureReport ReportFailure);
