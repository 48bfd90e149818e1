#pragma once
// The canvas over QPainter: on the main window's calendar surface (a white image of its own) and on a
// printer's page.

#include "platform/Canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>

class QPrinter;

// A picture decoded by Qt.
class TQtPicture : public TPicture
{
public:
    explicit TQtPicture(QImage Image);
    int Width() const override;
    int Height() const override;
    const QImage& Image() const { return Picture; }
    void Assign(const TQtPicture& Other) { Picture = Other.Picture; }

private:
    QImage Picture;
};

// The Qt picture Picture is: every picture the Qt platform reads or makes is one, and the Qt canvases
// draw no other kind.
const TQtPicture& QtPictureOf(const TPicture& Picture);

// Paints Picture, one the Qt platform read or made, stretched over Target with Painter, proportions not
// kept and without smoothing; an empty picture paints nothing.
void PaintPicture(QPainter& Painter, const QRect& Target, const TPicture& Picture);

// What both surfaces share: the font (sized from the device's vertical resolution, fully hinted so that
// widths are whole device pixels), text output with an opaque white background, measuring, stretching.
//
// A text's cell is its measured width wide and the font's ascent + descent high, with its top at the Y
// given to TextOut; the glyphs stand on the baseline at Y + ascent. Widths are measured on the whole text
// with the font's own metrics, so a row drawn in runs ends where the same row drawn at once would.
//
// Coordinates are the surface's own pixels. Where a surface has several device pixels to each of them
// (DeviceScale above 1), the font is built at the device's size, so glyphs are rasterised at the full
// resolution, and it is measured there: a width is then a whole number of device pixels, which is a
// fraction of a surface pixel (13 device pixels a character at ratio 2 are 6.5), which TextWidth and
// TextOut carry.
class TQtCanvas : public TCanvas
{
public:
    ~TQtCanvas() override;
    void SetFontName(const std::string& Name) override;
    std::string FontName() const override;
    void SetFontSize(int Points) override;
    int FontSize() const override;
    int FontHeight() const override;
    void SetFontColor(TColor Color) override;
    TColor FontColor() const override;
    void SetFontBold(bool Bold) override;
    bool FontBold() const override;
    void SetFontFixedPitch(bool Fixed) override;

    void TextOut(double X, int Y, const std::string& Text) override;
    double TextWidth(const std::string& Text) override;
    void StretchDraw(const TRect& Rect, const TPicture& Picture) override;

    // The QFont as it stands now, sized in the surface's pixels (for tests and for the family used).
    QFont CurrentFont() const;

protected:
    TQtCanvas();
    // The painter to draw with; throws TCalendarError when the surface cannot be drawn on now.
    virtual QPainter& Painter() = 0;
    // The device the font is measured on; throws like Painter().
    virtual QPaintDevice& Device() = 0;
    // The device's vertical resolution in dots per inch.
    virtual int VerticalDpi() const = 0;
    // Device pixels to one pixel of the surface's coordinates. The painter works in device pixels.
    virtual qreal DeviceScale() const { return 1.0; }
    // Qt's font must be looked up again when a setting changed.
    void FontChanged();
    // The device or its resolution changed: fonts measured before do not hold any more.
    void DeviceChanged();

private:
    struct TFontState;
    std::unique_ptr<TFontState> Font;
    // Builds Qt's font and its metrics for Device if a setting changed since the last build.
    void EnsureFont();
};

// The calendar surface of the main window: a white bitmap of its own at 96 dpi that keeps what is drawn.
// Width and Height are logical pixels; with a DevicePixelRatio above 1 the bitmap holds that many device
// pixels per logical pixel (a high-density screen) and is drawn on in logical coordinates.
class TQtImageCanvas : public TQtCanvas
{
public:
    TQtImageCanvas(int Width, int Height, qreal DevicePixelRatio = 1.0);
    ~TQtImageCanvas() override;
    // Ends the painting that is open and gives the bitmap with everything drawn so far, to be copied or
    // shown; the next drawing opens the painting again.
    const QImage& FinishedImage();
    // Paints the whole surface white.
    void Clear();

protected:
    // Opened with its coordinates in device pixels.
    QPainter& Painter() override;
    QPaintDevice& Device() override;
    int VerticalDpi() const override;
    qreal DeviceScale() const override;

private:
    QImage Surface;
    std::unique_ptr<QPainter> Active;
};

// The page of an open print job. Its code is part of the print support (QtPrinterCanvas.cpp), with the
// printer object that owns it.
class TQtPrinterCanvas : public TQtCanvas
{
public:
    TQtPrinterCanvas();
    ~TQtPrinterCanvas() override;
    // Starts painting on Printer's first page, with the canvas's (0, 0) at Origin of the page as the
    // printer paints it (device pixels); the font's resolution becomes the printer's.
    void Begin(QPrinter& Printer, QPoint Origin = {});
    // Ends painting: the page and the document are finished. Returns false when Qt failed to end.
    bool End();
    bool Active() const;

protected:
    // Both throw TPrinterError::NotPrinting() when no job is open.
    QPainter& Painter() override;
    QPaintDevice& Device() override;
    // The resolution of the printer of the last job begun, 96 before the first.
    int VerticalDpi() const override;

private:
    // Set only while a job is open.
    QPrinter* Target = nullptr;
    int Dpi = 96;
    std::unique_ptr<QPainter> Page;
};
