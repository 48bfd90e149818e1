#include "drawing/PrintPage.h"

#include "drawing/CalendarDrawing.h"
#include "platform/Bitmap.h"

#include <cassert>
#include <cstdint>

void PrintCalendarPage(TPrinter& Printer, const TPicture& Picture)
{
    // The file is read only to prove it is a readable bitmap; the page shows the picture on screen.
    assert(ReadBitmapFile && "ReadBitmapFile is set at start-up");
    (void)ReadBitmapFile(PictureFile);

    Printer.BeginDoc();
    try {
        TCanvas& Canvas = Printer.Canvas();

        // H, then W, for the picture; H is read again for the start line once the font is set.
        const int PictureHeight = Printer.PageHeight();
        const int PageWidth = Printer.PageWidth();
        Canvas.StretchDraw(TRect{0, 0, PageWidth, PictureHeight / 2}, Picture);

        Canvas.SetFontName("Courier New");
        Canvas.SetFontFixedPitch(true);
        Canvas.SetFontSize(PaperSize == "A4" ? 10 : 5);

        // h is negative, so both operands are and the quotient is the count of whole lines in half the
        // page; the title then stands three to four lines below the middle.
        const int PageHeight = Printer.PageHeight();
        const int FontHeight = Canvas.FontHeight();
        assert(FontHeight < 0 && "a font set by size reports a negative height");
        const std::int32_t StartLine = (-PageHeight) / (2 * FontHeight) + 4;

        DrawCalendar(StartLine, Canvas);
    } catch (...) {
        // Nothing of a half-drawn page may reach the queue.
        Printer.Abort();
        throw;
    }
    Printer.EndDoc();
}
