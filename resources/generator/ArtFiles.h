#pragma once
// Writing the pictures as files: bitmaps in 24 bits and in the sixteen colours, PNG files, and the
// Windows icon file. A failure to write ends the program with a message.

#include <QImage>
#include <QRgb>
#include <QString>

#include <array>

// The sixteen colours of the classic 4-bit palette, in their customary order.
inline constexpr std::array<QRgb, 16> Palette16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Writes "MakeArt: <Why>" to standard error and ends the program.
void Fail(const QString& Why);

// A bottom-up bitmap of Image in 24 bits a pixel.
void WriteBmp24(const QString& Path, const QImage& Image);
// A bitmap of Image, alpha dropped, whose pixel rows are the bytes of a QImage::Format_RGB32 image on a
// little-endian machine: 32 bits a pixel (blue, green, red, 255), rows top-down, the first row at byte
// ReadyPixelsOffset of the file, so that a program can show the pixels where they lie, without decoding.
// Any bitmap reader reads the file as an ordinary one.
void WriteReadyBmp32(const QString& Path, const QImage& Image);
inline constexpr int ReadyPixelsOffset = 64;
// A bottom-up bitmap of Image in the sixteen colours of Palette16, each pixel the nearest of them.
void WriteBmp4(const QString& Path, const QImage& Image);
void WritePng(const QString& Path, const QImage& Image);
// A Windows icon file with the 32 x 32 16-colour image (transparent where Image is) and the large
// rendering as a PNG entry.
void WriteIco(const QString& Path, const QImage& Image32, const QImage& Image256);
