#include "platform/qt/QtPrinter.h"

#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtJobSubmission.h"
#include "platform/qt/QtPageFile.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <QFile>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cassert>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// The print engine property under which Qt's CUPS engine keeps the options its print dialog chose, as
// name and value alternating (Qt's own value for it; the header that names it is private).
constexpr auto CupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job for the page Device has just finished: the options are those Qt's CUPS engine
// hands the spooler with its own files, read from the same settings.
TQtJob JobFor(QPrinter& Device)
{
    TQtJob Job;
    // libcups keeps its server setting per thread: it is read here, not on the submitting thread.
    Job.Address.Server = cupsServer();
    Job.Address.Port = ippPort();
    Job.Address.Encryption = static_cast<int>(cupsEncryption());
    Job.Printer = Device.printerName().toStdString();
    Job.Title = Device.docName().toStdString();

    const QPageLayout Layout = Device.pageLayout();
    auto& Options = Job.Options;
    Options.emplace_back("media", Layout.pageSize().key().toStdString());
    const int Copies = Device.copyCount();
    if (Copies > 1)
        Options.emplace_back("copies", std::to_string(Copies));
    if (Copies > 1 && Device.collateCopies())
        Options.emplace_back("Collate", "True");
    switch (Device.duplex()) {
    case QPrinter::DuplexNone:
        Options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        Options.emplace_back("sides", Layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                                    : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        Options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        Options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (Layout.orientation() == QPageLayout::Landscape)
        Options.emplace_back("landscape", "true");
    const QStringList Chosen = Device.printEngine()->property(CupsOptionsProperty).toStringList();
    for (qsizetype I = 0; I + 1 < Chosen.size(); I += 2)
        Options.emplace_back(Chosen[I].toStdString(), Chosen[I + 1].toStdString());
    return Job;
}

// Qt starts a printer on its own default paper and keeps that on any queue that offers it too, so the
// page would be laid out on A4 for a queue that prints on A5, and the spooler would cut it to the
// paper. The queue's own default paper is taken up instead: the page's metrics are then the paper's.
void TakeQueuePaper(QPrinter& Device)
{
    if (Device.outputFormat() != QPrinter::NativeFormat || Device.printerName().isEmpty())
        return;
    const QPageSize Default = QPrinterInfo(Device).defaultPageSize();
    if (Default.isValid())
        Device.setPageSize(Default);
}

// How the spooler turns a landscape page onto the sheet of Queue: 90 when the page's top runs along the
// sheet's left edge (turned counter-clockwise), -90 when along its right edge. The queue's driver says
// which (*LandscapeOrientation, read as CUPS reads it: -90 when the driver names none); a queue without
// a driver hands the page to a printer that turns it as IPP defines landscape, counter-clockwise.
int LandscapeTurn(const QString& Queue)
{
    // The driver file is read with the interface CUPS keeps for it, as Qt's own print support reads it,
    // on this thread's default connection, whose waits are bounded first.
    BoundDefaultConnection();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    char Path[1024] = "";
    time_t Modified = 0;
    if (cupsGetPPD3(CUPS_HTTP_DEFAULT, Queue.toUtf8().constData(), &Modified, Path, sizeof Path) != HTTP_STATUS_OK)
        return 90;
    ppd_file_t* Driver = ppdOpenFile(Path);
    const int Turn = Driver && Driver->landscape < 0 ? -90 : 90;
    if (Driver)
        ppdClose(Driver);
#pragma GCC diagnostic pop
    // A copy (or a link) made for this call in the temporary folder.
    QFile::remove(QString::fromLocal8Bit(Path));
    return Turn;
}

// The unprintable strips of a landscape page, from those of the portrait sheet (Sheet: the margins a
// queue reports, left, top, right and bottom of the sheet held upright) turned by Turn (LandscapeTurn).
QMarginsF LandscapeMargins(const QMarginsF& Sheet, int Turn)
{
    // Turned counter-clockwise, the page's top lies along the sheet's left edge, its left along the
    // sheet's bottom, its bottom along the sheet's right and its right along the sheet's top; turned
    // clockwise, each the other way round.
    if (Turn > 0)
        return {Sheet.bottom(), Sheet.left(), Sheet.top(), Sheet.right()};
    return {Sheet.top(), Sheet.right(), Sheet.bottom(), Sheet.left()};
}

class TCupsPrinter final : public TQtPrinter
{
public:
    // Asks the print server nothing: Qt's printer is made when it is first needed (Qt()).
    explicit TCupsPrinter(TPrintFailureReport Report) : ReportFailure(std::move(Report)) {}
    ~TCupsPrinter() override
    {
        // The submissions' threads are joined first, while the cache they were handed still exists; a
        // report of theirs still queued goes with Receiver.
        Submissions.clear();
        if (Page.Active())
            Abort();
    }

    void SetStepHook(TSubmissionStepHook Hook) override { StepHook = std::move(Hook); }

    // The printable area of the job under way; before the first job, what Qt makes of the page.
    int PageWidth() override { return Page.Active() ? Printable.width() : Qt().width(); }
    int PageHeight() override { return Page.Active() ? Printable.height() : Qt().height(); }

    void BeginDoc() override
    {
        if (Printing())
            throw TPrinterError::PrintingInProgress();
        Select();
        SetPrintableArea();
        Device->setDocName(QString());
        // Qt's CUPS engine draws the page into a PDF file either way; given a file name it keeps the
        // file instead of handing it to the spooler itself, which would hold up this thread. The name
        // must not end in ".pdf": QPrinter would then switch to its plain PDF engine.
        PageFile = std::make_unique<TQtPageFile>();
        Device->setOutputFileName(PageFile->ForEngine());
        try {
            Page.Begin(*Device, Printable.topLeft());
        } catch (...) {
            Device->setOutputFileName(QString());
            PageFile.reset();
            throw;
        }
    }

    void EndDoc() override
    {
        if (!Page.Active())
            return;
        const bool Ended = Page.End();
        Device->setOutputFileName(QString());
        // A page cut short (a full disk) must not reach the queue: the spooler would take it and fail.
        try {
            if (!Ended)
                throw TPrinterError::PageNotFinished({});
            PageFile->CheckWhole();
        } catch (...) {
            PageFile.reset();
            AdoptPending();
            throw;
        }
        TQtJob Job = JobFor(*Device);
        Job.DocumentName = PageFile->Name();
        Job.File = PageFile->NameOnDisk();
        Job.Page = PageFile->Release();
        Job.Cache = Destinations;
        Job.StepHook = StepHook;
        PageFile.reset();
        AdoptPending();
        std::erase_if(Submissions, [](const auto& Submission) { return Submission->Done(); });
        Handing = true;
        auto Submission = std::make_unique<TQtJobSubmission>(std::move(Job));
        QObject::connect(
            Submission.get(), &TQtJobSubmission::Finished, &Receiver,
            [this](const QString& Error) { JobEnded(Error.toStdString()); }, Qt::QueuedConnection);
        Submission->Start();
        Submissions.push_back(std::move(Submission));
    }

    void Abort() override
    {
        if (!Page.Active())
            return;
        // The page is only a file yet: dropping it is the whole abort, and no job exists.
        Page.End();
        Device->setOutputFileName(QString());
        PageFile.reset();
        AdoptPending();
    }

    // From the beginning of the job until the spooler holds the whole file, or the hand-over failed.
    bool Printing() const override { return Page.Active() || Handing; }
    TCanvas& Canvas() override { return Page; }

    // Qt's printer, made on the first call: its making asks the server for the default printer on this
    // thread's default connection, whose waits are bounded first.
    QPrinter& Qt() override
    {
        if (!Device) {
            BoundDefaultConnection();
            Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
            TakeQueuePaper(*Device);
        }
        return *Device;
    }

    // The printer chosen so far, asking no one: empty before Qt's printer is made or when it has none.
    std::string Chosen() const override
    {
        if (!Device || Device->outputFormat() != QPrinter::NativeFormat)
            return {};
        return Device->printerName().toStdString();
    }

    // Drops the choice (the printer is gone): the next use starts again from the system's default.
    void Forget() override
    {
        if (!Page.Active()) {
            Device.reset();
            Pending.reset();
        }
    }

    void Select() override
    {
        Qt();
        if (Device->outputFormat() == QPrinter::NativeFormat && !Device->printerName().isEmpty())
            return;
        // With no queue at its making Qt falls back to writing a PDF file; a queue that appeared since
        // is taken up now, as the system's default.
        BoundDefaultConnection();
        const QString Default = QPrinterInfo::defaultPrinterName();
        if (Default.isEmpty())
            throw TPrinterError::NoDefaultPrinter();
        Device->setOutputFormat(QPrinter::NativeFormat);
        Device->setPrinterName(Default);
        if (Device->outputFormat() != QPrinter::NativeFormat || Device->printerName().isEmpty())
            throw TPrinterError::NoDefaultPrinter();
        TakeQueuePaper(*Device);
    }

    void Adopt(std::unique_ptr<QPrinter> Chosen) override
    {
        assert(Chosen);
        Pending = std::move(Chosen);
        if (!Page.Active())
            AdoptPending();
    }

private:
    // The printable area is the page less its unprintable margins, which the queue reports for the sheet
    // held upright. Qt keeps them so on a landscape page too, unturned: there the picture would run into
    // the strips the printer cannot print, and the fit check would measure against the same wrong area.
    // A landscape page is therefore painted whole, and the canvas placed in the area the turned margins
    // leave.
    void SetPrintableArea()
    {
        const QPageLayout Layout = Device->pageLayout();
        if (Layout.orientation() == QPageLayout::Portrait) {
            Device->setFullPage(false);
            Device->setPageMargins(Layout.minimumMargins(), Layout.units());
            Printable = QRect(0, 0, Device->width(), Device->height());
            return;
        }
        const QString Queue = Device->printerName();
        if (Queue != TurnQueue) {
            Turn = LandscapeTurn(Queue);
            TurnQueue = Queue;
        }
        const QMarginsF Margins = LandscapeMargins(Layout.minimumMargins(), Turn);
        Device->setFullPage(true);
        // In device pixels as Qt reckons a page's printable area, rounded the same way.
        Printable = QPageLayout(Layout.pageSize(), QPageLayout::Landscape, Margins, Layout.units(), Margins)
                        .paintRectPixels(Device->resolution());
    }

    void AdoptPending()
    {
        if (Pending)
            Device = std::move(Pending);
    }

    // On this thread, by the submission's signal: the printing state ends, and a failure is shown.
    void JobEnded(const std::string& Error)
    {
        Handing = false;
        if (!Error.empty())
            ReportFailure(Error);
    }

    TPrintFailureReport ReportFailure;
    std::unique_ptr<QPrinter> Device;
    std::unique_ptr<QPrinter> Pending;
    TQtPrinterCanvas Page;
    std::unique_ptr<TQtPageFile> PageFile; // while a page is open
    // The printable area of the job under way, in the page's device pixels.
    QRect Printable;
    // How the spooler turns a landscape page on the queue TurnQueue (LandscapeTurn), asked once a queue.
    QString TurnQueue;
    int Turn = 90;
    // The receiving end of the submissions' signals, on this object's thread: a report still queued
    // when this object ends is dropped with it.
    QObject Receiver;
    bool Handing = false;
    std::shared_ptr<TQtDestinationCache> Destinations = std::make_shared<TQtDestinationCache>();
    TSubmissionStepHook StepHook; // for tests, copied into each job
    // The one under way, if any, and those that still cancel what a failure left on a server.
    std::vector<std::unique_ptr<TQtJobSubmission>> Submissions;
};

} // namespace

std::unique_ptr<TQtPrinter> MakeQtPrinter(TPrintFailureReport ReportFailure)
{
    assert(ReportFailure);
    return std::make_unique<TCupsPrinter>(std::move(ReportFailure));
}
