#include "platform/qt/QtPrinter.h"

#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPageFile.h"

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
TPageJob JobFor(QPrinter& Device)
{
    TPageJob Job;
    Job.Printer = Device.printerName().toStdString();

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
    // The driver file is read with the interface CUPS keeps for it, as Qt's own print support reads it.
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

} // namespace

TQtPrinter::TQtPrinter(THandOverReport HandOverReport) : Report(std::move(HandOverReport)) {}

TQtPrinter::~TQtPrinter()
{
    Abort();
}

int TQtPrinter::PageWidth()
{
    return Page.Active() ? Printable.width() : Qt().width();
}

int TQtPrinter::PageHeight()
{
    return Page.Active() ? Printable.height() : Qt().height();
}

void TQtPrinter::BeginDoc()
{
    if (Printing())
        throw TPrinterError::PrintingInProgress();
    Select();
    SetPrintableArea();
    Device->setDocName(QString());
    // Qt's CUPS engine draws the page into a PDF file either way; given a file name it keeps the file
    // instead of handing it to the server itself. The name must not end in ".pdf": QPrinter would then
    // switch to its plain PDF engine.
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

void TQtPrinter::EndDoc()
{
    if (!Page.Active())
        return;
    const bool Ended = Page.End();
    Device->setOutputFileName(QString());
    // The file, and its name where it kept one, go when this ends, whether the page was handed over or not.
    const std::unique_ptr<TQtPageFile> File = std::move(PageFile);
    // A page cut short (a full disk) must not reach the queue: the server would take it and fail.
    if (!Ended)
        throw TPrinterError::PageNotFinished({});
    File->CheckWhole();
    TPageJob Job = JobFor(*Device);
    Job.Name = File->Name();
    const TUniqueFd Pdf = File->Release();
    Job.Page = Pdf.Get();
    HandOver(PrintServer, Job, Report ? Report : THandOverReport([](THandOverStep, const std::string&, int) {}));
}

void TQtPrinter::Abort()
{
    if (!Page.Active())
        return;
    // The page is only a file yet: dropping it is the whole abort, and no job exists.
    Page.End();
    Device->setOutputFileName(QString());
    PageFile.reset();
}

bool TQtPrinter::Printing() const
{
    return Page.Active();
}

TCanvas& TQtPrinter::Canvas()
{
    return Page;
}

QPrinter& TQtPrinter::Qt()
{
    if (!Device) {
        Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        TakeQueuePaper(*Device);
    }
    return *Device;
}

std::string TQtPrinter::Chosen() const
{
    if (!Device || Device->outputFormat() != QPrinter::NativeFormat)
        return {};
    return Device->printerName().toStdString();
}

void TQtPrinter::Choose(const std::string& Name)
{
    Qt().setPrinterName(QString::fromStdString(Name));
    TakeQueuePaper(*Device);
}

void TQtPrinter::Forget()
{
    if (!Page.Active())
        Device.reset();
}

void TQtPrinter::Select()
{
    Qt();
    if (Device->outputFormat() == QPrinter::NativeFormat && !Device->printerName().isEmpty())
        return;
    // With no queue at its making Qt falls back to writing a PDF file; a queue that appeared since is
    // taken up now, as the system's default.
    const QString Default = QPrinterInfo::defaultPrinterName();
    if (Default.isEmpty())
        throw TPrinterError::NoDefaultPrinter();
    Device->setOutputFormat(QPrinter::NativeFormat);
    Device->setPrinterName(Default);
    if (Device->outputFormat() != QPrinter::NativeFormat || Device->printerName().isEmpty())
        throw TPrinterError::NoDefaultPrinter();
    TakeQueuePaper(*Device);
}

void TQtPrinter::Adopt(std::unique_ptr<QPrinter> Chosen)
{
    assert(Chosen && !Page.Active());
    Device = std::move(Chosen);
}

// The printable area is the page less its unprintable margins, which the queue reports for the sheet held
// upright. Qt keeps them so on a landscape page too, unturned: there the picture would run into the strips
// the printer cannot print, and the fit check would measure against the same wrong area. A landscape page
// is therefore painted whole, and the canvas placed in the area the turned margins leave.
void TQtPrinter::SetPrintableArea()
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
