#pragma once
// Button glyphs: small bitmaps whose bottom-left pixel gives the colour shown as transparent.

#include <QIcon>
#include <QString>

class QPushButton;

// The first of Count images standing side by side in the bitmap resource at Path (normal, then disabled), with
// the colour of its bottom-left pixel made transparent. An empty icon when Path cannot be read. Where a
// strip of twice the size stands beside it ("glyph-year@2x.bmp" for "glyph-year.bmp"), its first image is
// added as the rendering for a device pixel ratio of 2.
QIcon GlyphIcon(const QString& Path, int Count = 1);

// Puts the glyph on Button at the size of one image, to the left of the caption.
void SetGlyph(QPushButton* Button, const QString& Path, int Count = 1);
