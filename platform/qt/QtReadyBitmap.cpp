#include "platform/qt/QtReadyBitmap.h"

#include <QResource>
#include <QSysInfo>

#include <cstdint>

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

// The image over the resource's own bytes, or a null image when they are not ready pixels.
QImage WrapReadyPixels(const QResource& Resource)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || !Resource.isValid() ||
        Resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const uchar* Bytes = Resource.data();
    const qint64 Size = Resource.size();
    if (Bytes == nullptr || Size < FileHeaderSize + InfoHeaderSize || Bytes[0] != 'B' || Bytes[1] != 'M')
        return {};
    const qint64 Info = FileHeaderSize;
    const qint64 OffBits = U32(Bytes, 10);
    const std::int32_t Width = I32(Bytes, Info + 4);
    const std::int32_t Height = I32(Bytes, Info + 8);
    // Rows top-down (a negative height), 32 bits a pixel, no compression.
    if (U32(Bytes, Info) < InfoHeaderSize || Width <= 0 || Width > 32768 || Height >= 0 || Height < -32768 ||
        U16(Bytes, Info + 12) != 1 || U16(Bytes, Info + 14) != 32 || U32(Bytes, Info + 16) != 0)
        return {};
    const qint64 RowBytes = qint64{Width} * 4;
    if (OffBits < FileHeaderSize + InfoHeaderSize || OffBits + RowBytes * -qint64{Height} > Size ||
        reinterpret_cast<std::uintptr_t>(Bytes + OffBits) % alignof(std::uint32_t) != 0)
        return {};
    QImage Image(Bytes + OffBits, Width, -Height, static_cast<qsizetype>(RowBytes), QImage::Format_RGB32);
    // As Qt's reader takes them from the header.
    const std::int32_t DotsPerMeterX = I32(Bytes, Info + 24);
    const std::int32_t DotsPerMeterY = I32(Bytes, Info + 28);
    if (DotsPerMeterX > 0)
        Image.setDotsPerMeterX(DotsPerMeterX);
    if (DotsPerMeterY > 0)
        Image.setDotsPerMeterY(DotsPerMeterY);
    return Image;
}

} // namespace

QImage ReadyBitmap(const QString& ResourcePath)
{
    QImage Ready = WrapReadyPixels(QResource(ResourcePath));
    if (!Ready.isNull())
        return Ready;
    return QImage(ResourcePath);
}
