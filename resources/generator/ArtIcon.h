#pragma once
// The program's icon: a calendar page with a red binding and two rings, a small landscape above and the
// grid of days below.

#include <QImage>

// The icon at Size x Size, drawn antialiased in a 32-unit square (the 128 and 256 renderings).
QImage Icon(int Size);
// The icon at 32 x 32 in the sixteen colours, set pixel by pixel after the same design as Icon().
QImage Icon32Pixels();
// The 32 x 32 icon as a 16-colour bitmap: transparent pixels take the glyphs' key colour.
QImage OnKey(const QImage& Image);
