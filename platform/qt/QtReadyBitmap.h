#pragma once
// The program's own bitmaps built in as ready pixels: shown where they lie in the program's memory.

#include <QImage>
#include <QString>

// The picture of the bitmap resource at ResourcePath, with the pixels, size, format and resolution that
// Qt's reader gives for it. A resource stored uncompressed whose bitmap has 32 bits a pixel (blue, green,
// red, then 255, as the art generator writes them), no compression, rows top-down and its first row on a
// 4-byte boundary of memory holds the very bytes of a QImage::Format_RGB32 image on a little-endian
// machine: the image returned then reads them where they lie, and nothing is decoded or copied, so it
// is valid while the resource is registered (for a resource built into the program, always). Any other
// resource is decoded by Qt; a null image when there is none at ResourcePath or Qt cannot read it.
QImage ReadyBitmap(const QString& ResourcePath);
