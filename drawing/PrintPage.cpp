#include "drawing/PrintPage.h"

#include "drawing/CalendarDrawing.h"
#include "platform/Errors.h"
#include "platform/Platform.h"

#include <cassert>
#include <cstdint>

bool CalendarFitsPage(const TCalendarExtent& Extent, int PageWidth, int PageHeight)
{
    // The canvas's origin is the printable area's top-left corner, so the area is (0, 0, W, H).
    return Extent.Left >= 0 && Extent.Top >= 0 && Extent.Right <= PageWidth && Extent.Bottom <= PageHeight;
}

void PrintCalendarPage(const TCalendar& Calendar, const std::string& PictureFile, TPrinter& Printer,
                       const TPicture& Picture)
{
    // The file is checked only to prove it is a readable bitmap; the page shows the picture on screen. It is
    // checked before the job begins: checked after, a failure would leave a job open to be aborted.
    Platform().CheckBitmapFile(PictureFile);

    Printer.BeginDoc();
    try {
        TCanvas& Canvas = Printer.Canvas();
        const bool A4 = Calendar.PaperSize == TPaperSize::A4;

        Canvas.SetFontName("Courier New");
        Canvas.SetFontFixedPitch(true);
        Canvas.SetFontSize(DrawingMetrics(TDrawingMode::Page, Calendar.PaperSize).BodyPoints);

        // h is negative, so both operands are and the quotient is the count of whole lines in half the
        // page; the title then stands three to four lines below the middle.
        const int PageHeight = Printer.PageHeight();
        const int PageWidth = Printer.PageWidth();
        const int FontHeight = Canvas.FontHeight();
        assert(FontHeight < 0 && "a font set by size reports a negative height");
        const std::int32_t StartLine = (-PageHeight) / (2 * FontHeight) + 4;

        // The calendar is measured with the printer's fonts, as it will be drawn, before anything is
        // drawn: a page that would cut it off is dropped with the job. The measuring leaves the font as
        // it found it (Courier New at the body size), so the drawing below starts as it would without it.
        if (!CalendarFitsPage(MeasureCalendar(Calendar, TDrawingMode::Page, PageWidth, StartLine, Canvas), PageWidth,
                              PageHeight))
            // The smaller type helps only when the larger one is chosen, portrait only on a landscape page.
            throw TPrinterError::CalendarDoesNotFit(A4, PageWidth > PageHeight);

        // The picture is stretched to the page whatever its shape; only the calendar is checked.
        Canvas.StretchDraw(TRect{0, 0, PageWidth, PageHeight / 2}, Picture);
        DrawCalendar(Calendar, TDrawingMode::Page, PageWidth, StartLine, Canvas);
    } catch (...) {
        // Nothing of a half-drawn or refused page may reach the queue.
        Printer.Abort();
        throw;
    }
    Printer.EndDoc();
}
