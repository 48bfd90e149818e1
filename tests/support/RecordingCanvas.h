#pragma once
// A canvas for tests that records what is done to it. Its metrics are fixed: a font of size s points is
// round(s * Dpi / 72) pixels high and every character, plain or bold, is CellWidth(s) pixels wide.

#include "platform/Canvas.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class TCanvasOp
{
    FontName,
    FontSize,
    FontColor,
    FontBold,
    FontFixedPitch,
    TextOut,
    TextWidth,
    StretchDraw,
    // A job call of the printer the canvas is the page of (TFakePrinter): its name in Text.
    Job,
};

// One call on the canvas, with the font as it stood after the call.
struct TCanvasEvent
{
    TCanvasOp Op = TCanvasOp::TextOut;
    // The text drawn or measured, or the font name set.
    std::string Text;
    // Where a text was drawn.
    double X = 0;
    int Y = 0;
    // The measured width (TextWidth) or the value set (FontSize, FontColor, FontBold, FontFixedPitch).
    long long Value = 0;
    std::string Name;
    int Size = 0;
    bool Bold = false;
    bool FixedPitch = false;
    TColor Color = clBlack;
    // StretchDraw: the target rectangle, the picture drawn and its size.
    TRect Rect;
    const TPicture* Picture = nullptr;
    int PictureWidth = 0;
    int PictureHeight = 0;
};

class TRecordingCanvas : public TCanvas
{
public:
    explicit TRecordingCanvas(int PixelsPerInch = 96);

    void SetFontName(const std::string& Name) override;
    std::string FontName() const override { return Name; }
    void SetFontSize(int Points) override;
    int FontSize() const override { return Size; }
    int FontHeight() const override;
    void SetFontColor(TColor Color) override;
    TColor FontColor() const override { return Color; }
    void SetFontBold(bool Bold) override;
    bool FontBold() const override { return Bold; }
    void SetFontFixedPitch(bool Fixed) override;

    void TextOut(double X, int Y, const std::string& Text) override;
    double TextWidth(const std::string& Text) override;
    void StretchDraw(const TRect& Rect, const TPicture& Picture) override;

    // The pixel height of a font of Points points on this canvas.
    int PixelHeight(int Points) const;
    // The width of one character at Points: six tenths of the pixel height, rounded (7 at 8 points and
    // 96 dpi, as for the calendar's face on screen).
    int CellWidth(int Points) const;

    // Every call so far, in order, and the TextOut calls alone.
    const std::vector<TCanvasEvent>& Events() const { return Log; }
    std::vector<TCanvasEvent> Outputs() const;

    // Records a job call of the printer whose page this is, in its place among the drawing.
    void RecordJob(std::string Call) { Record(TCanvasOp::Job, std::move(Call)); }

    // When set, the TextOut with this index (0-based, counted over the canvas's life) throws
    // TPrinterError::NotPrinting() instead of drawing.
    std::optional<std::size_t> FailAtOutput;

private:
    int Dpi;
    std::string Name = "Sans Serif";
    int Size = 8;
    TColor Color = clBlack;
    bool Bold = false;
    bool Fixed = false;
    std::size_t OutputCount = 0;
    std::vector<TCanvasEvent> Log;

    void Record(TCanvasOp Op, std::string Text = {}, double X = 0, int Y = 0, long long Value = 0);
};
