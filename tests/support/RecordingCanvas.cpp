/*
 * Keeps the current font in members and appends one event for each setter, output, measurement or
 * job call, stamped with that font. Heights are worked out from the resolution and widths from the
 * heights, so measurements don't depend on installed fonts.
 */
#include "tests/support/RecordingCanvas.h"

#include "platform/Errors.h"

#include <cstdlib>
#include <utility>

TRecordingCanvas::TRecordingCanvas(int PixelsPerInch) : Dpi(PixelsPerInch) {}

void TRecordingCanvas::Record(TCanvasOp Op, std::string Text, double X, int Y, long long Value)
{
    TCanvasEvent Event;
    Event.Op = Op;
    Event.Text = std::move(Text);
    Event.X = X;
    Event.Y = Y;
    Event.Value = Value;
    // The font is read from the members, so a setter has to change its member before it calls
    // Record.
    Event.Name = Name;
    Event.Size = Size;
    Event.Bold = Bold;
    Event.FixedPitch = Fixed;
    Event.Color = Color;
    Log.push_back(std::move(Event));
}

void TRecordingCanvas::SetFontName(const std::string& NewName)
{
    Name = NewName;
    Record(TCanvasOp::FontName, NewName);
}

void TRecordingCanvas::SetFontSize(int Points)
{
    Size = Points;
    Record(TCanvasOp::FontSize, {}, 0, 0, Points);
}

int TRecordingCanvas::PixelHeight(int Points) const
{
    // Rounded half away from zero, in integers.
    const int Scaled = std::abs(Points) * Dpi;
    // Adding 36, half of 72, does the rounding: 8 points at 96 dpi give 768, and 804 / 72 is 11.
    return (Scaled + 36) / 72;
}

int TRecordingCanvas::FontHeight() const
{
    return -PixelHeight(Size);
}

int TRecordingCanvas::CellWidth(int Points) const
{
    // A height of 11 gives (66 + 5) / 10 = 7.
    return (PixelHeight(Points) * 6 + 5) / 10;
}

void TRecordingCanvas::SetFontColor(TColor NewColor)
{
    Color = NewColor;
    Record(TCanvasOp::FontColor, {}, 0, 0, NewColor);
}

void TRecordingCanvas::SetFontBold(bool NewBold)
{
    Bold = NewBold;
    Record(TCanvasOp::FontBold, {}, 0, 0, NewBold ? 1 : 0);
}

void TRecordingCanvas::SetFontFixedPitch(bool NewFixed)
{
    Fixed = NewFixed;
    Record(TCanvasOp::FontFixedPitch, {}, 0, 0, NewFixed ? 1 : 0);
}

void TRecordingCanvas::TextOut(double X, int Y, const std::string& Text)
{
    // Checked before the count goes up: the failed call is neither counted nor recorded, and the
    // next TextOut throws again while FailAtOutput stays set.
    if (FailAtOutput && *FailAtOutput == OutputCount)
        throw TPrinterError::NotPrinting();
    ++OutputCount;
    Record(TCanvasOp::TextOut, Text, X, Y);
}

double TRecordingCanvas::TextWidth(const std::string& Text)
{
    const int Width = static_cast<int>(Text.size()) * CellWidth(Size);
    Record(TCanvasOp::TextWidth, Text, 0, 0, Width);
    return Width;
}

void TRecordingCanvas::StretchDraw(const TRect& Rect, const TPicture& Picture)
{
    Record(TCanvasOp::StretchDraw, {}, Rect.Left, Rect.Top);
    // Record takes no picture data, so it is added to the event just appended. The picture is not
    // owned; its size is copied and stays readable after the picture is gone.
    Log.back().Rect = Rect;
    Log.back().Picture = &Picture;
    Log.back().PictureWidth = Picture.Width();
    Log.back().PictureHeight = Picture.Height();
}

std::vector<TCanvasEvent> TRecordingCanvas::Outputs() const
{
    std::vector<TCanvasEvent> Result;
    for (const auto& Event : Log)
        if (Event.Op == TCanvasOp::TextOut)
            Result.push_back(Event);
    return Result;
}
