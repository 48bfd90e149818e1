#pragma once
// The program's own bitmaps, built in as resources, read without Qt's image reader: that reader asks every
// image format plugin installed whether it reads a bitmap before it reads one itself, which loads them all.

#include <QImage>
#include <QString>

// The picture of the bitmap resource at ResourcePath, with the pixels, size, format and resolution that
// Qt's reader gives for it. A resource stored uncompressed whose bitmap has 32 bits a pixel (blue, green,
// red, then 255, as the art generator writes them), no compression, rows top-down and its first row on a
// 4-byte boundary of memory holds the very bytes of a QImage::Format_RGB32 image on a little-endian
// machine: the image returned then reads them where they lie, and nothing is decoded or copied, so it
// is valid while the resource is registered (for a resource built into the program, always). A bitmap of
// 16 colours or of 24 bits a pixel without compression is copied into a Format_Indexed8 image with the
// file's colour table or a Format_RGB32 one, as Qt's reader makes them. Any other bitmap is decoded by
// Qt; a null image when there is no resource at ResourcePath or Qt cannot read it.
QImage ReadyBitmap(const QString& ResourcePath);
