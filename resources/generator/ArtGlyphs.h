#pragma once
// The button glyphs, drawn pixel by pixel from rows of characters, and their doubling for screens with
// two device pixels to each pixel.

#include <QImage>
#include <QRgb>

// The glyphs' background: the buttons show the colour of a glyph's bottom-left pixel as transparent.
inline constexpr QRgb Key = qRgb(255, 0, 255);

// 16 x 16 in the sixteen colours.
QImage YearGlyph();
QImage PictureGlyph();
QImage PrintGlyph();
QImage ExitGlyph();
// 16 x 16 at 24 bits a pixel: a sheet of paper with a digit on it, the larger sheet for the larger paper.
QImage PaperGlyph(bool Large);
// 36 x 18 in the sixteen colours: the picture and its disabled form side by side.
QImage OkGlyph();
QImage CancelGlyph();

// A glyph at twice its size for high-density screens, by the EPX rule: each pixel becomes four, and a
// quarter takes the colour of the two neighbours it touches where those agree and the other two do not.
// Outlines stay one colour wide and hard-edged, and a diagonal step becomes a finer staircase instead of
// the block it would be when simply blown up. No colour is added, so a 16-colour glyph stays in the
// palette, and the key colour stays where it was.
QImage Doubled(const QImage& Image);
