#pragma once
// The print helper's printer object over Qt Print Support and CUPS. Qt draws the page into a PDF file as
// its CUPS engine always does; EndDoc then hands the file to the print server itself (QtHandOver.h), one
// held Print-Job named after the page, and returns once the server has the job and has released it.
// Everything here may wait on the print server: it runs in the print helper alone, which the program
// bounds by its lifetime.

#include "platform/Printer.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtHandOver.h"

#include <QRect>
#include <QString>

#include <memory>
#include <string>

class QPrinter;
class TQtPageFile;

class TQtPrinter final : public TPrinter
{
public:
    // Asks the print server nothing: Qt's printer is made when it is first needed (Qt()). Each step of a
    // hand-over goes to Report (empty: none).
    explicit TQtPrinter(THandOverReport Report = {});
    // The print server libcups is set to when the object is made: every page and every question goes
    // there.
    const TPrintServer& Server() const { return PrintServer; }
    ~TQtPrinter() override;
    TQtPrinter(const TQtPrinter&) = delete;
    TQtPrinter& operator=(const TQtPrinter&) = delete;

    // The printable area of the job under way; before the first job, what Qt makes of the page.
    int PageWidth() override;
    int PageHeight() override;
    // Selects the printer (Select) and starts the page. Throws TPrinterError::PrintingInProgress while a
    // page is open, NoDefaultPrinter when there is no printer, PageNotFinished when the page's file cannot
    // be made.
    void BeginDoc() override;
    // Ends the page and hands it over (HandOver); throws PageNotFinished for a page cut short (nothing then
    // reaches the server) and the hand-over's failures.
    void EndDoc() override;
    // Drops the open page: nothing reaches the server.
    void Abort() override;
    bool Printing() const override;
    TCanvas& Canvas() override;

    // The QPrinter behind the printer object (the set-up dialog reads its settings), made on the first call
    // (which asks the print server for its default printer).
    QPrinter& Qt();
    // The name of the printer chosen so far, "/instance" included, found without asking the print
    // server: empty while none is.
    std::string Chosen() const;
    // Makes Name the printer chosen so far, on its default paper (a choice made before this helper ran).
    void Choose(const std::string& Name);
    // Forgets the printer chosen so far (it no longer exists): the next Print starts from the system's
    // default printer again. Does nothing while a page is open.
    void Forget();
    // Makes the printer of the choice the selected printer: the system's default printer, on its default
    // paper, when there is none yet. Throws TPrinterError::NoDefaultPrinter when there is none to select.
    void Select();
    // Makes Chosen (a QPrinter in high resolution, as the set-up dialog returns it) the printer for the
    // next page and all later ones.
    void Adopt(std::unique_ptr<QPrinter> Chosen);

private:
    void SetPrintableArea();

    THandOverReport Report;
    TPrintServer PrintServer = CurrentPrintServer();
    std::unique_ptr<QPrinter> Device;
    TQtPrinterCanvas Page;
    std::unique_ptr<TQtPageFile> PageFile; // while a page is open
    // The printable area of the page under way, in the page's device pixels.
    QRect Printable;
    // How the server turns a landscape page on the queue TurnQueue, asked once a queue.
    QString TurnQueue;
    int Turn = 90;
};
