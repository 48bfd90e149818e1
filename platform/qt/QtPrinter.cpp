#include "platform/qt/QtPrinter.h"

#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <cups/cups.h>

#include <cassert>
#include <string>
#include <utility>

namespace {

// While a job is dropped, CUPS requests of this thread go here, where no server listens.
constexpr const char* NoSpooler = "/nonexistent/calendar-dropped-job.sock";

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
    TQtPrinter() : Device(std::make_unique<QPrinter>(QPrinter::HighResolution)) { TakeQueuePaper(*Device); }

    int PageWidth() override { return Device->width(); }
    int PageHeight() override { return Device->height(); }

    void BeginDoc() override
    {
        if (Page.Active())
            throw TPrinterError::PrintingInProgress();
        Select();
        // The printable area is what the printer reports: the page less its unprintable margins.
        Device->setFullPage(false);
        const QPageLayout Layout = Device->pageLayout();
        Device->setPageMargins(Layout.minimumMargins(), Layout.units());
        Device->setDocName(QString());
        Page.Begin(*Device);
    }

    void EndDoc() override
    {
        if (!Page.Active())
            return;
        // Qt's CUPS engine hands the finished file to the spooler inside the painter's end and drops
        // the answer. Begin made sure this is a queue in native format, so the engine does submit,
        // and the last error of this thread is that submission's.
        const bool Ended = Page.End();
        const ipp_status_t Status = cupsLastError();
        AdoptPending();
        if (Status > IPP_STATUS_OK_EVENTS_COMPLETE)
            throw TPrinterError::FromSystem(cupsLastErrorString());
        if (!Ended)
            throw TPrinterError::FromSystem("The page could not be finished");
    }

    void Abort() override
    {
        if (!Page.Active())
            return;
        // The engine cannot abort (QPrinter::abort is a no-op for it): ending the page always submits
        // the file. With this thread's requests sent where no server listens, the submission fails
        // before a job is created, so nothing of the page reaches a queue.
        const std::string Server = cupsServer();
        cupsSetServer(NoSpooler);
        Page.End();
        cupsSetServer(Server.c_str());
        AdoptPending();
    }

    bool Printing() const override { return Page.Active(); }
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

    std::unique_ptr<QPrinter> Device;
    std::unique_ptr<QPrinter> Pending;
    TQtPrinterCanvas Page;
};

TQtPrinter& Cast(TPrinter& Printer)
{
    auto* Qt = dynamic_cast<TQtPrinter*>(&Printer);
    assert(Qt && "a printer object made by MakeQtPrinter");
    return *Qt;
}

} // namespace

std::unique_ptr<TPrinter> MakeQtPrinter()
{
    return std::make_unique<TQtPrinter>();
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
