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

// Makes the printer object for the system's default printer, on that queue's default paper. Asks the
// print server nothing and throws nothing: a missing printer is reported when a job or the set-up dialog
// needs one. A failure of a hand-over that ends after EndDoc has returned goes to ReportFailure, handed
// in so that the printer object reaches for nothing of the program's.
std::unique_ptr<TPrinter> MakeQtPrinter(TPrintFailureReport ReportFailure);

// The QPrinter behind the printer object (the set-up dialog reads its settings), made on the first call
// (which asks the print server for its default printer, the waits bounded); nullptr for another kind.
QPrinter* QtPrinterOf(TPrinter& Printer);

// The name of the printer chosen so far, "/instance" included, found without asking the print server:
// empty while none is. Printer must be one made by MakeQtPrinter.
std::string QtPrinterChosen(TPrinter& Printer);

// Forgets the printer chosen so far (it no longer exists): the next Print starts from the system's
// default printer again. Does nothing while a job is open. Printer must be one made by MakeQtPrinter.
void ForgetQtPrinterChoice(TPrinter& Printer);

// Makes the printer of Printer's choice its selected printer: the name of the default printer, on its
// default paper, when it has none yet. Throws TPrinterError::NoDefaultPrinter when there is none to select. Printer
// must be one made by MakeQtPrinter.
void SelectQtPrinter(TPrinter& Printer);

// Makes Chosen (a QPrinter in high resolution, as the set-up dialog returns it) the printer object's
// for the next job and all later ones. While a job is open the change waits for its end.
void AdoptQtPrinter(TPrinter& Printer, std::unique_ptr<QPrinter> Chosen);

// For tests: the hook each later job of Printer (one made by MakeQtPrinter) runs before each step of its
// hand-over (TSubmissionStepHook); empty to run none. A job already under way keeps the hook it started with.
void SetQtSubmissionStepHook(TPrinter& Printer, TSubmissionStepHook Hook);
