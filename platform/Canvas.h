#pragma once
// The drawing surface: only what the calendar drawing and the printed page use of it.

#include <cstdint>
#include <string>

// A platform colour value: blue in the high byte, red in the low byte.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080; // red 128
inline constexpr TColor clBlue = 0xFF0000;   // blue 255
inline constexpr TColor clWhite = 0xFFFFFF;

// Right and bottom are exclusive.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A decoded picture. Each canvas implementation knows the concrete kind it can draw.
class TPicture
{
public:
    virtual ~TPicture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class TCanvas
{
public:
    virtual ~TCanvas() = default;

    // The font. A new canvas font is 8 points, plain, black, variable pitch, in the platform's default face.
    virtual void SetFontName(const std::string& Name) = 0;
    virtual std::string FontName() const = 0;
    // Sets the height to -round(Points * vertical dpi / 72).
    virtual void SetFontSize(int Points) = 0;
    virtual int FontSize() const = 0;
    // Negative for a font set by size: its magnitude is the size in device pixels.
    virtual int FontHeight() const = 0;
    virtual void SetFontColor(TColor Color) = 0;
    virtual TColor FontColor() const = 0;
    virtual void SetFontBold(bool Bold) = 0;
    virtual bool FontBold() const = 0;
    virtual void SetFontFixedPitch(bool Fixed) = 0;

    // Draws Text with its top-left corner at (X, Y), its character cells painted opaque in white.
    virtual void TextOut(double X, int Y, const std::string& Text) = 0;
    // The width of Text in the surface's pixels in the current font, style included; 0 for the empty
    // text. A fraction of a pixel where the surface's device pixels are finer than its coordinates (a
    // high-density screen: 6.5 pixels a character), whole elsewhere. A run drawn at X plus the measured
    // width of the run before it starts exactly where that one ended.
    virtual double TextWidth(const std::string& Text) = 0;
    // Scales the whole picture to fill Rect exactly; proportions are not kept.
    virtual void StretchDraw(const TRect& Rect, const TPicture& Picture) = 0;
};
