#pragma once
// The canvas over QPainter: on the main window's calendar surface (a white image of its own) and on a
// printer's page.

#include "platform/Canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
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

// What both surfaces share: the font (sized from the device's vertical resolution, fully hinted so that
// widths are whole pixels), text output with an opaque white background, measuring, stretching.
class TQtCanvas : public TCanvas
{
public:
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

    void TextOut(int X, int Y, const std::string& Text) override;
    int TextWidth(const std::string& Text) override;
    void StretchDraw(const TRect& Rect, const TPicture& Picture) override;

    // The QFont as it stands now (for tests and for the family actually used).
    QFont CurrentFont() const;

protected:
    TQtCanvas();
    // The painter to draw with; throws TPlatformError when the surface cannot be drawn on now.
    virtual QPainter& Painter() = 0;
    // The device's vertical resolution in dots per inch.
    virtual int VerticalDpi() const = 0;
    // Qt's font must be rebuilt when a setting changed.
    void FontChanged();

private:
    struct TFontState;
    std::unique_ptr<TFontState> Font;
};

// The calendar surface of the main window: a white bitmap of its own at 96 dpi that keeps what is drawn.
class TQtImageCanvas : public TQtCanvas
{
public:
    TQtImageCanvas(int Width, int Height);
    ~TQtImageCanvas() override;
    const QImage& Image() const { return Surface; }
    // Paints the whole surface white.
    void Clear();

protected:
    QPainter& Painter() override;
    int VerticalDpi() const override;

private:
    QImage Surface;
    std::unique_ptr<QPainter> Active;
};

// The page of an open print job.
class TQtPrinterCanvas : public TQtCanvas
{
public:
    TQtPrinterCanvas();
    ~TQtPrinterCanvas() override;
    // Starts painting on Printer's first page; the font's resolution becomes the printer's.
    void Begin(QPrinter& Printer);
    // Ends painting: the page and the document are finished. Returns false when Qt failed to end.
    bool End();
    bool Active() const;

protected:
    QPainter& Painter() override;
    int VerticalDpi() const override;

private:
    QPrinter* Target = nullptr;
    std::unique_ptr<QPainter> Page;
};
