/*
 * Encodes images as bitmap, PNG and Windows icon files. Bitmap and icon bytes are put together in
 * memory and go to disk in a single write, while PNG encoding is left to Qt. Data sizes and
 * offsets are taken from the finished arrays, so pixels are encoded before the file header that
 * describes them. A file that cannot be opened or a write that comes up short ends the program
 * through Fail, so callers get no result to check.
 */
#include "ArtFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

void Fail(const QString& Why)
{
    std::fprintf(stderr, "MakeArt: %s\n", qPrintable(Why));
    std::exit(1);
}

namespace {

// Low byte first, whatever the machine's own order: 0x1234 is stored as 34 12. Bits above the
// sixteenth are dropped.
void PutU16(QByteArray& Out, std::uint32_t Value)
{
    Out.append(static_cast<char>(Value & 0xFF));
    Out.append(static_cast<char>((Value >> 8) & 0xFF));
}

void PutU32(QByteArray& Out, std::uint32_t Value)
{
    PutU16(Out, Value & 0xFFFF);
    PutU16(Out, Value >> 16);
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        Fail("cannot write " + Path);
}

// Compares squared distances in red, green and blue and ignores alpha. On a tie the lower index
// wins: (64, 64, 64) lies 12288 from both black and (128, 128, 128) and becomes index 0.
int NearestIndex(QRgb Colour)
{
    int Best = 0;
    int BestDistance = 1 << 30;
    for (int I = 0; I < 16; ++I) {
        const int R = qRed(Colour) - qRed(Palette16[static_cast<std::size_t>(I)]);
        const int G = qGreen(Colour) - qGreen(Palette16[static_cast<std::size_t>(I)]);
        const int B = qBlue(Colour) - qBlue(Palette16[static_cast<std::size_t>(I)]);
        const int Distance = R * R + G * G + B * B;
        if (Distance < BestDistance) {
            Best = I;
            BestDistance = Distance;
        }
    }
    return Best;
}

// The info header of a bottom-up bitmap (BITMAPINFOHEADER), 40 bytes; Height is doubled for icons.
void PutInfoHeader(QByteArray& Out, int Width, int Height, int BitCount, std::uint32_t ImageBytes, int Colours)
{
    PutU32(Out, 40);
    PutU32(Out, static_cast<std::uint32_t>(Width));
    // A negative height goes through the cast as two's complement, so -16 is stored as FFFFFFF0;
    // readers take the field as signed.
    PutU32(Out, static_cast<std::uint32_t>(Height));
    PutU16(Out, 1);
    PutU16(Out, static_cast<std::uint32_t>(BitCount));
    PutU32(Out, 0);
    PutU32(Out, ImageBytes);
    PutU32(Out, 3780); // 96 dpi in pixels a metre
    PutU32(Out, 3780);
    PutU32(Out, static_cast<std::uint32_t>(Colours));
    PutU32(Out, 0);
}

QByteArray Pixels24(const QImage& Image)
{
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels are 15 bytes and take 16.
    const int RowBytes = (Image.width() * 3 + 3) / 4 * 4;
    QByteArray Out;
    Out.reserve(RowBytes * Image.height());
    for (int Y = Image.height() - 1; Y >= 0; --Y) {
        const int Start = static_cast<int>(Out.size());
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb P = Image.pixel(X, Y);
            Out.append(static_cast<char>(qBlue(P)));
            Out.append(static_cast<char>(qGreen(P)));
            Out.append(static_cast<char>(qRed(P)));
        }
        while (Out.size() - Start < RowBytes)
            Out.append('\0');
    }
    return Out;
}

QByteArray ReadyPixels32(const QImage& Image)
{
    QByteArray Out;
    Out.reserve(Image.width() * Image.height() * 4);
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb P = Image.pixel(X, Y);
            Out.append(static_cast<char>(qBlue(P)));
            Out.append(static_cast<char>(qGreen(P)));
            Out.append(static_cast<char>(qRed(P)));
            Out.append('\xFF');
        }
    }
    return Out;
}

QByteArray Pixels4(const QImage& Image)
{
    const int RowBytes = (Image.width() * 4 + 31) / 32 * 4;
    QByteArray Out;
    for (int Y = Image.height() - 1; Y >= 0; --Y) {
        QByteArray Row(RowBytes, '\0');
        for (int X = 0; X < Image.width(); ++X) {
            const int Index = NearestIndex(Image.pixel(X, Y));
            // Two pixels share a byte, the left one in the high half: indices 9 and 12 give 9C.
            // The row starts as zeros, so OR is enough.
            char& Byte = Row[X / 2];
            Byte = static_cast<char>(Byte | (X % 2 == 0 ? Index << 4 : Index));
        }
        Out += Row;
    }
    return Out;
}

QByteArray Palette16Bytes()
{
    QByteArray Out;
    for (const QRgb C : Palette16) {
        Out.append(static_cast<char>(qBlue(C)));
        Out.append(static_cast<char>(qGreen(C)));
        Out.append(static_cast<char>(qRed(C)));
        Out.append('\0');
    }
    return Out;
}

QByteArray BitmapFile(int Width, int Height, int BitCount, const QByteArray& Palette, const QByteArray& Pixels)
{
    // The pixels start after both headers and the palette: at byte 54 without a palette, at 118
    // with the sixteen colours.
    const auto OffBits = static_cast<std::uint32_t>(14 + 40 + Palette.size());
    QByteArray Out("BM");
    PutU32(Out, OffBits + static_cast<std::uint32_t>(Pixels.size()));
    PutU32(Out, 0);
    PutU32(Out, OffBits);
    PutInfoHeader(Out, Width, Height, BitCount, static_cast<std::uint32_t>(Pixels.size()),
                  static_cast<int>(Palette.size() / 4));
    return Out + Palette + Pixels;
}

} // namespace

void WriteBmp24(const QString& Path, const QImage& Image)
{
    WriteFile(Path, BitmapFile(Image.width(), Image.height(), 24, {}, Pixels24(Image)));
}

void WriteReadyBmp32(const QString& Path, const QImage& Image)
{
    const QByteArray Pixels = ReadyPixels32(Image);
    QByteArray Out("BM");
    PutU32(Out, static_cast<std::uint32_t>(ReadyPixelsOffset + Pixels.size()));
    PutU32(Out, 0);
    // The headers end at byte 54; this field carries readers over the ten zeros that follow.
    PutU32(Out, ReadyPixelsOffset);
    // A negative height stores the rows top-down, the order of a QImage's.
    PutInfoHeader(Out, Image.width(), -Image.height(), 32, static_cast<std::uint32_t>(Pixels.size()), 0);
    // Zeros up to the pixels, which start on a 16-byte boundary of the file.
    Out.append(ReadyPixelsOffset - Out.size(), '\0');
    WriteFile(Path, Out + Pixels);
}

void WriteBmp4(const QString& Path, const QImage& Image)
{
    WriteFile(Path, BitmapFile(Image.width(), Image.height(), 4, Palette16Bytes(), Pixels4(Image)));
}

void WritePng(const QString& Path, const QImage& Image)
{
    if (!Image.save(Path, "PNG"))
        Fail("cannot write " + Path);
}

// A Windows icon file with the 32 x 32 16-colour image (transparent where Image is) and the large
// rendering as a PNG entry.
void WriteIco(const QString& Path, const QImage& Image32, const QImage& Image256)
{
    // Image32 must be exactly 32 x 32: header and mask assume it, while Pixels4 goes by the
    // image's own size.
    QByteArray Small;
    // The height of 64 counts 32 colour rows and the 32 mask rows stored after them.
    PutInfoHeader(Small, 32, 64, 4, 0, 16);
    Small += Palette16Bytes();
    QImage Opaque = Image32.convertToFormat(QImage::Format_ARGB32);
    QByteArray Mask;
    for (int Y = 31; Y >= 0; --Y) {
        std::uint32_t Bits = 0;
        for (int X = 0; X < 32; ++X) {
            if (qAlpha(Opaque.pixel(X, Y)) < 128) {
                Bits |= 0x80000000U >> X;
                // Icons are drawn by masking the background and then XORing the colours in, so a
                // transparent pixel must be black, index 0, or it would tint what lies behind it.
                // That is why this loop runs before Pixels4.
                Opaque.setPixel(X, Y, qRgb(0, 0, 0));
            }
        }
        // The mask's rows are stored most significant byte first.
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Mask.append(static_cast<char>((Bits >> Shift) & 0xFF));
    }
    Small += Pixels4(Opaque) + Mask;

    QByteArray Large;
    QBuffer Buffer(&Large);
    Buffer.open(QIODevice::WriteOnly);
    Image256.save(&Buffer, "PNG");

    QByteArray Out;
    PutU16(Out, 0);
    PutU16(Out, 1); // an icon
    PutU16(Out, 2);
    const auto Entry = [&](int Size, int Colours, int BitCount, const QByteArray& Data, std::uint32_t Offset) {
        // The field is one byte, so 256 does not fit and is stored as 0, which the format reads as
        // 256.
        Out.append(static_cast<char>(Size == 256 ? 0 : Size));
        Out.append(static_cast<char>(Size == 256 ? 0 : Size));
        Out.append(static_cast<char>(Colours));
        Out.append('\0');
        PutU16(Out, 1);
        PutU16(Out, static_cast<std::uint32_t>(BitCount));
        PutU32(Out, static_cast<std::uint32_t>(Data.size()));
        PutU32(Out, Offset);
    };
    const std::uint32_t First = 6 + 2 * 16;
    Entry(32, 16, 4, Small, First);
    // The small image is 40 + 64 + 512 + 128 = 744 bytes, so the PNG starts at 38 + 744 = 782. The
    // arrays must be joined below in this same order.
    Entry(256, 0, 32, Large, First + static_cast<std::uint32_t>(Small.size()));
    WriteFile(Path, Out + Small + Large);
}
