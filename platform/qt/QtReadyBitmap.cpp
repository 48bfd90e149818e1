#include "platform/qt/QtReadyBitmap.h"

#include <QByteArray>
#include <QResource>
#include <QSysInfo>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

std::uint32_t U16(const uchar* Bytes, qint64 At)
{
    return static_cast<std::uint32_t>(Bytes[At] | Bytes[At + 1] << 8);
}

std::uint32_t U32(const uchar* Bytes, qint64 At)
{
    return U16(Bytes, At) | U16(Bytes, At + 2) << 16;
}

std::int32_t I32(const uchar* Bytes, qint64 At)
{
    return static_cast<std::int32_t>(U32(Bytes, At));
}

// What the headers of an uncompressed bitmap of 4, 24 or 32 bits a pixel say, each field checked against
// the file's length.
struct THeader
{
    qint64 Palette = 0; // where the colour table starts
    int Colours = 0;    // its entries (4 bits a pixel only)
    qint64 Pixels = 0;  // where the first stored row starts
    int Width = 0;
    int Height = 0;       // rows, whichever order they are stored in
    bool TopDown = false; // a negative height in the file
    int Bits = 0;
    qint64 RowBytes = 0; // a stored row, padded to 4 bytes
    std::int32_t DotsPerMeterX = 0;
    std::int32_t DotsPerMeterY = 0;
};

std::optional<THeader> ReadHeader(const uchar* Bytes, qint64 Size)
{
    if (Bytes == nullptr || Size < FileHeaderSize + InfoHeaderSize || Bytes[0] != 'B' || Bytes[1] != 'M')
        return std::nullopt;
    const qint64 Info = FileHeaderSize;
    const std::uint32_t InfoSize = U32(Bytes, Info);
    const std::int32_t Width = I32(Bytes, Info + 4);
    const std::int32_t Height = I32(Bytes, Info + 8);
    THeader Header;
    Header.Bits = static_cast<int>(U16(Bytes, Info + 14));
    if (InfoSize < InfoHeaderSize || InfoSize > 1024 || Width <= 0 || Width > 32768 || Height == 0 || Height < -32768 ||
        Height > 32768 || U16(Bytes, Info + 12) != 1 || (Header.Bits != 4 && Header.Bits != 24 && Header.Bits != 32) ||
        U32(Bytes, Info + 16) != 0)
        return std::nullopt;
    Header.Width = Width;
    Header.Height = Height < 0 ? -Height : Height;
    Header.TopDown = Height < 0;
    Header.RowBytes = (qint64{Width} * Header.Bits + 31) / 32 * 4;
    Header.Pixels = U32(Bytes, 10);
    Header.Palette = Info + InfoSize;
    if (Header.Bits == 4) {
        const std::uint32_t Used = U32(Bytes, Info + 32);
        if (Used > 16)
            return std::nullopt;
        Header.Colours = Used == 0 ? 16 : static_cast<int>(Used);
    }
    if (Header.Palette + qint64{Header.Colours} * 4 > Header.Pixels ||
        Header.Pixels + Header.RowBytes * Header.Height > Size)
        return std::nullopt;
    Header.DotsPerMeterX = I32(Bytes, Info + 24);
    Header.DotsPerMeterY = I32(Bytes, Info + 28);
    return Header;
}

// The resolution as Qt's reader takes it from the header.
void SetResolution(QImage& Image, const THeader& Header)
{
    if (Header.DotsPerMeterX > 0)
        Image.setDotsPerMeterX(Header.DotsPerMeterX);
    if (Header.DotsPerMeterY > 0)
        Image.setDotsPerMeterY(Header.DotsPerMeterY);
}

// The image over the bytes themselves, when they are a Format_RGB32 image's: 32 bits a pixel, rows
// top-down, the first on a 4-byte boundary of memory, on a little-endian machine. Else a null image.
QImage WrapReadyPixels(const uchar* Bytes, const THeader& Header)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || Header.Bits != 32 || !Header.TopDown ||
        reinterpret_cast<std::uintptr_t>(Bytes + Header.Pixels) % alignof(std::uint32_t) != 0)
        return {};
    QImage Image(Bytes + Header.Pixels, Header.Width, Header.Height, static_cast<qsizetype>(Header.RowBytes),
                 QImage::Format_RGB32);
    SetResolution(Image, Header);
    return Image;
}

// The pixels of a bitmap of 4 or 24 bits a pixel copied into an image of the format Qt's reader gives
// it: 16 colours as Format_Indexed8 with the file's colour table, 24 bits as Format_RGB32.
QImage DecodePixels(const uchar* Bytes, const THeader& Header)
{
    if (Header.Bits != 4 && Header.Bits != 24)
        return {};
    QImage Image(Header.Width, Header.Height, Header.Bits == 4 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (Image.isNull())
        return {};
    if (Header.Bits == 4) {
        QList<QRgb> Table(Header.Colours);
        for (int Index = 0; Index < Header.Colours; ++Index) {
            const uchar* Quad = Bytes + Header.Palette + qint64{Index} * 4;
            Table[Index] = qRgb(Quad[2], Quad[1], Quad[0]);
        }
        Image.setColorTable(Table);
    }
    for (int Row = 0; Row < Header.Height; ++Row) {
        const uchar* From = Bytes + Header.Pixels + Header.RowBytes * Row;
        uchar* To = Image.scanLine(Header.TopDown ? Row : Header.Height - 1 - Row);
        if (Header.Bits == 4) {
            for (int X = 0; X < Header.Width; ++X)
                To[X] = X % 2 == 0 ? From[X / 2] >> 4 : From[X / 2] & 0x0F;
        } else {
            auto* Pixel = reinterpret_cast<QRgb*>(To);
            for (int X = 0; X < Header.Width; ++X)
                Pixel[X] = qRgb(From[3 * X + 2], From[3 * X + 1], From[3 * X]);
        }
    }
    SetResolution(Image, Header);
    return Image;
}

} // namespace

QImage ReadyBitmap(const QString& ResourcePath)
{
    const QResource Resource(ResourcePath);
    if (!Resource.isValid())
        return {};
    if (Resource.compressionAlgorithm() == QResource::NoCompression) {
        const uchar* Bytes = Resource.data();
        if (const auto Header = ReadHeader(Bytes, Resource.size())) {
            QImage Ready = Header->Bits == 32 ? WrapReadyPixels(Bytes, *Header) : DecodePixels(Bytes, *Header);
            if (!Ready.isNull())
                return Ready;
        }
    } else {
        const QByteArray Unpacked = Resource.uncompressedData();
        const auto* Bytes = reinterpret_cast<const uchar*>(Unpacked.constData());
        if (const auto Header = ReadHeader(Bytes, Unpacked.size())) {
            QImage Decoded = DecodePixels(Bytes, *Header);
            if (!Decoded.isNull())
                return Decoded;
        }
    }
    return QImage(ResourcePath);
}
