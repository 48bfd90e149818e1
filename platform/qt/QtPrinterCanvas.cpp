// The printer canvas goes with the printer object into the printing library (CalendarPrintQt), which only
// the print helper links: it is the one part of the canvas that needs Qt Print Support.

#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <utility>

TQtPrinterCanvas::TQtPrinterCanvas() = default;
TQtPrinterCanvas::~TQtPrinterCanvas() = default;

void TQtPrinterCanvas::Begin(QPrinter& Printer, QPoint Origin)
{
    if (Active())
        throw TPrinterError::PrintingInProgress();
    auto NewPage = std::make_unique<QPainter>();
    if (!NewPage->begin(&Printer))
        throw TPrinterError::NotValid();
    NewPage->translate(Origin);
    Target = &Printer;
    Dpi = Printer.logicalDpiY();
    Page = std::move(NewPage);
    // The pixel height follows the printer's resolution from now on, and fonts are measured on it.
    DeviceChanged();
}

bool TQtPrinterCanvas::End()
{
    if (!Page)
        return false;
    const bool Ended = Page->end();
    Page.reset();
    Target = nullptr;
    return Ended;
}

bool TQtPrinterCanvas::Active() const
{
    return Page != nullptr;
}

QPainter& TQtPrinterCanvas::Painter()
{
    if (!Page)
        throw TPrinterError::NotPrinting();
    return *Page;
}

QPaintDevice& TQtPrinterCanvas::Device()
{
    if (!Page || !Target)
        throw TPrinterError::NotPrinting();
    return *Target;
}

int TQtPrinterCanvas::VerticalDpi() const
{
    return Dpi;
}
