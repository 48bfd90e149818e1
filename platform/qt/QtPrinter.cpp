#include "platform/qt/QtPrinter.h"

#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtJobSubmission.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>
#include <vector>

namespace {

// The print engine property under which Qt's CUPS engine keeps the options its print dialog chose, as
// name and value alternating (Qt's own value for it; the header that names it is private).
constexpr auto CupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job for the page Device has just finished into File: the options are those Qt's CUPS engine
// hands the spooler with its own files, read from the same settings.
TQtJob JobFor(QPrinter& Device, const QString& File)
{
    TQtJob Job;
    Job.Server = cupsServer();
    Job.Port = ippPort();
    Job.Encryption = static_cast<int>(cupsEncryption());
    Job.Printer = Device.printerName().toStdString();
    Job.Title = Device.docName().toStdString();
    Job.File = File.toStdString();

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

class TQtPrinter : public TPrinter
{
public:
    explicit TQtPrinter(TPrintFailureReport Report)
        : ReportFailure(Report), Device(std::make_unique<QPrinter>(QPrinter::HighResolution))
    {
        TakeQueuePaper(*Device);
    }
    ~TQtPrinter() override
    {
        // The threads go first: they report to Receiver, which must outlive them.
        Submissions.clear();
        if (Page.Active())
            Abort();
    }

    void SetStepHook(TSubmissionStepHook Hook) { StepHook = std::move(Hook); }

    int PageWidth() override { return Device->width(); }
    int PageHeight() override { return Device->height(); }

    void BeginDoc() override
    {
        if (Printing())
            throw TPrinterError::PrintingInProgress();
        Select();
        // The printable area is what the printer reports: the page less its unprintable margins.
        Device->setFullPage(false);
        const QPageLayout Layout = Device->pageLayout();
        Device->setPageMargins(Layout.minimumMargins(), Layout.units());
        Device->setDocName(QString());
        // Qt's CUPS engine draws the page into a PDF file either way; given a file name it keeps the
        // file instead of handing it to the spooler itself, which would hold up this thread. The name
        // must not end in ".pdf": QPrinter would then switch to its plain PDF engine.
        QTemporaryFile File(QDir::tempPath() + "/calendar-page-XXXXXX");
        File.setAutoRemove(false);
        if (!File.open())
            throw TPrinterError::FromSystem("The page could not be finished");
        PageFile = File.fileName();
        File.close();
        Device->setOutputFileName(PageFile);
        try {
            Page.Begin(*Device);
        } catch (...) {
            DropPageFile();
            throw;
        }
    }

    void EndDoc() override
    {
        if (!Page.Active())
            return;
        const bool Ended = Page.End();
        Device->setOutputFileName(QString());
        if (!Ended) {
            DropPageFile();
            AdoptPending();
            throw TPrinterError::FromSystem("The page could not be finished");
        }
        TQtJob Job = JobFor(*Device, PageFile);
        Job.Cache = Destinations;
        Job.StepHook = StepHook;
        PageFile.clear();
        AdoptPending();
        std::erase_if(Submissions, [](const auto& Done) { return Done->Finished(); });
        Handing = true;
        Submissions.push_back(std::make_unique<TQtJobSubmission>(
            std::move(Job), &Receiver, [this](const std::string& Error) { JobEnded(Error); }));
    }

    void Abort() override
    {
        if (!Page.Active())
            return;
        // The page is only a file yet: dropping it is the whole abort, and no job exists.
        Page.End();
        Device->setOutputFileName(QString());
        DropPageFile();
        AdoptPending();
    }

    // From the beginning of the job until the spooler holds the whole file, or the hand-over failed.
    bool Printing() const override { return Page.Active() || Handing; }
    TCanvas& Canvas() override { return Page; }

    QPrinter& Qt() { return *Device; }

    void Select()
    {
        if (Device->outputFormat() == QPrinter::NativeFormat && !Device->printerName().isEmpty())
            return;
        // With no queue at its making Qt falls back to writing a PDF file; a queue that appeared since
        // is taken up now, as the system's default.
        const QString Default = QPrinterInfo::defaultPrinterName();
        if (Default.isEmpty())
            throw TPrinterError::NoDefaultPrinter();
        Device->setOutputFormat(QPrinter::NativeFormat);
        Device->setPrinterName(Default);
        if (Device->outputFormat() != QPrinter::NativeFormat || Device->printerName().isEmpty())
            throw TPrinterError::NoDefaultPrinter();
        TakeQueuePaper(*Device);
    }

    void Adopt(std::unique_ptr<QPrinter> Chosen)
    {
        assert(Chosen);
        Pending = std::move(Chosen);
        if (!Page.Active())
            AdoptPending();
    }

private:
    void AdoptPending()
    {
        if (Pending)
            Device = std::move(Pending);
    }

    void DropPageFile()
    {
        if (!PageFile.isEmpty())
            QFile::remove(PageFile);
        PageFile.clear();
    }

    // On this thread, queued by the submission: the printing state ends, and a failure is shown.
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
    QString PageFile;
    // The submissions' reports arrive through this object's thread and end with it.
    QObject Receiver;
    bool Handing = false;
    std::shared_ptr<TQtDestinationCache> Destinations = MakeDestinationCache();
    TSubmissionStepHook StepHook; // for tests, copied into each job
    // The one under way, if any, and those that still cancel what a failure left on a server.
    std::vector<std::unique_ptr<TQtJobSubmission>> Submissions;
};

TQtPrinter& Cast(TPrinter& Printer)
{
    auto* Qt = dynamic_cast<TQtPrinter*>(&Printer);
    assert(Qt && "a printer object made by MakeQtPrinter");
    return *Qt;
}

} // namespace

std::unique_ptr<TPrinter> MakeQtPrinter(TPrintFailureReport ReportFailure)
{
    assert(ReportFailure);
    return std::make_unique<TQtPrinter>(ReportFailure);
}

QPrinter* QtPrinterOf(TPrinter& Printer)
{
    auto* Qt = dynamic_cast<TQtPrinter*>(&Printer);
    return Qt ? &Qt->Qt() : nullptr;
}

void SelectQtPrinter(TPrinter& Printer)
{
    Cast(Printer).Select();
}

void AdoptQtPrinter(TPrinter& Printer, std::unique_ptr<QPrinter> Chosen)
{
    Cast(Printer).Adopt(std::move(Chosen));
}

void SetQtSubmissionStepHook(TPrinter& Printer, TSubmissionStepHook Hook)
{
    Cast(Printer).SetStepHook(std::move(Hook));
}
