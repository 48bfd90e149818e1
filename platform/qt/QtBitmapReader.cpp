#include "platform/qt/QtBitmapReader.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr std::uint64_t FileHeaderSize = 14;
// The largest header we read: a version 5 information header, then three colour masks, then 256 colours.
constexpr std::uint64_t LargestHeadSize = FileHeaderSize + 124 + 12 + 256 * 4;
constexpr std::uint64_t MiB = 1024 * 1024;
// The largest picture we decode, counted at four bytes a pixel (16384 x 16384): well above any photograph
// a calendar page shows, well below what would exhaust a desktop's memory.
constexpr std::uint64_t DecodedLimit = 1024 * MiB;
// A run-length coded bitmap may describe a large empty area in a few bytes. Such a file is allowed this
// much of a picture regardless of its length, and otherwise 1024 decoded bytes for every coded byte, so
// that a tiny file cannot make us allocate a huge image.
constexpr std::uint64_t RleSmallAllowance = 32 * MiB;
constexpr std::uint64_t RleBytesPerCodedByte = 1024;

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;

std::uint32_t U16(std::string_view Bytes, std::uint64_t At)
{
    const auto B = [&](std::uint64_t I) { return static_cast<std::uint32_t>(static_cast<unsigned char>(Bytes[I])); };
    return B(At) | B(At + 1) << 8;
}

std::uint32_t U32(std::string_view Bytes, std::uint64_t At)
{
    return U16(Bytes, At) | U16(Bytes, At + 2) << 16;
}

std::int64_t I32(std::string_view Bytes, std::uint64_t At)
{
    const std::uint32_t Raw = U32(Bytes, At);
    return Raw < 0x80000000U ? std::int64_t{Raw} : std::int64_t{Raw} - 0x100000000LL;
}

// Where the parts of a bitmap file lie, worked out from its header alone.
struct TLayout
{
    std::uint64_t PixelStart = 0;
    // The bytes to hand to Qt: the whole pixel data, or for a run-length coded bitmap all that may hold it.
    std::uint64_t ReadEnd = 0;
    std::uint32_t Compression = BiRgb;
    std::uint64_t InfoSize = 0;
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
    // An upper bound of the decoded picture's size in bytes.
    std::uint64_t DecodedBytes = 0;
};

// Checks the header in Head (the file's first bytes, at most LargestHeadSize of them) against the file's
// length. Throws StreamRead or NotValid.
TLayout CheckHeader(std::string_view Head, std::uint64_t FileLength)
{
    // The file header is read whole before its signature is looked at.
    if (FileLength < FileHeaderSize)
        throw TBitmapError::StreamRead();
    if (Head[0] != 'B' || Head[1] != 'M')
        throw TBitmapError::NotValid();
    const std::uint64_t OffBits = U32(Head, 10);

    if (FileLength < FileHeaderSize + 4)
        throw TBitmapError::StreamRead();
    const std::uint64_t InfoSize = U32(Head, FileHeaderSize);
    // 12: the old core header; 40: the usual one; 52, 56: with colour masks; 64: the later OS/2 one;
    // 108, 124: with colour spaces.
    static constexpr std::uint64_t KnownSizes[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(KnownSizes), std::end(KnownSizes), InfoSize) == std::end(KnownSizes))
        throw TBitmapError::NotValid();
    if (FileLength < FileHeaderSize + InfoSize)
        throw TBitmapError::StreamRead();

    const std::uint64_t Info = FileHeaderSize;
    const bool Core = InfoSize == 12;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::uint32_t Planes = 0;
    std::uint32_t BitCount = 0;
    std::uint32_t Compression = BiRgb;
    std::uint64_t SizeImage = 0;
    std::uint64_t ColoursUsed = 0;
    if (Core) {
        // Signed 16-bit dimensions, as Qt reads them.
        Width = static_cast<std::int16_t>(U16(Head, Info + 4));
        Height = static_cast<std::int16_t>(U16(Head, Info + 6));
        Planes = U16(Head, Info + 8);
        BitCount = U16(Head, Info + 10);
    } else {
        Width = I32(Head, Info + 4);
        Height = I32(Head, Info + 8);
        Planes = U16(Head, Info + 12);
        BitCount = U16(Head, Info + 14);
        Compression = U32(Head, Info + 16);
        SizeImage = U32(Head, Info + 20);
        ColoursUsed = U32(Head, Info + 32);
    }
    const bool KnownFormat = (Compression == BiRgb && (BitCount == 1 || BitCount == 4 || BitCount == 8 ||
                                                       BitCount == 16 || BitCount == 24 || BitCount == 32)) ||
                             (Compression == BiRle8 && BitCount == 8) || (Compression == BiRle4 && BitCount == 4) ||
                             (Compression == BiBitfields && (BitCount == 16 || BitCount == 32));
    // A negative height marks a top-down bitmap.
    if (Planes != 1 || !KnownFormat || Width <= 0 || Height == 0 || Height == INT32_MIN)
        throw TBitmapError::NotValid();

    TLayout Layout;
    Layout.Compression = Compression;
    Layout.InfoSize = InfoSize;
    Layout.Width = static_cast<std::uint64_t>(Width);
    Layout.Height = static_cast<std::uint64_t>(Height < 0 ? -Height : Height);
    Layout.DecodedBytes = Layout.Width * Layout.Height * 4;

    // The usual header is followed by three colour masks when the pixels are bit fields.
    const std::uint64_t MaskBytes = InfoSize == 40 && Compression == BiBitfields ? 12 : 0;
    const std::uint64_t TableStart = FileHeaderSize + InfoSize + MaskBytes;
    if (FileLength < TableStart)
        throw TBitmapError::StreamRead();
    std::uint64_t TableEnd = TableStart;
    if (BitCount <= 8) {
        const std::uint64_t Colours = ColoursUsed != 0 ? ColoursUsed : std::uint64_t{1} << BitCount;
        TableEnd += Colours * (Core ? 3 : 4);
        if (FileLength < TableEnd)
            throw TBitmapError::StreamRead();
        if (Colours > 256)
            throw TBitmapError::NotValid();
    }

    // The pixels start at the header's offset, or right after the colour table when the offset points
    // into the header, which is how Qt reads such a file.
    Layout.PixelStart = std::max(OffBits, TableEnd);
    if (FileLength < Layout.PixelStart)
        throw TBitmapError::StreamRead();
    const std::uint64_t Available = FileLength - Layout.PixelStart;

    if (Compression == BiRle8 || Compression == BiRle4) {
        if (SizeImage > Available)
            throw TBitmapError::StreamRead();
        // How long the codes of a coded bitmap are shows only in walking them, so its size is bounded
        // before anything is read.
        if (Layout.DecodedBytes > DecodedLimit)
            throw TBitmapError::NotValid();
        // No sensible coder spends more than two bytes on a pixel, plus an end-of-line code a row.
        const std::uint64_t LongestCodes = 2 * Layout.Width * Layout.Height + 2 * Layout.Height + 1024;
        Layout.ReadEnd = Layout.PixelStart + std::min(SizeImage != 0 ? SizeImage : Available, LongestCodes);
        return Layout;
    }
    // Each row is padded to a multiple of four bytes.
    const std::uint64_t RowBytes = (Layout.Width * BitCount + 31) / 32 * 4;
    if (Layout.Height > Available / RowBytes)
        throw TBitmapError::StreamRead();
    if (Layout.DecodedBytes > DecodedLimit)
        throw TBitmapError::NotValid();
    Layout.ReadEnd = Layout.PixelStart + RowBytes * Layout.Height;
    return Layout;
}

// Walks the run-length codes in Data (the pixel data of a bitmap of Height rows) and returns the number
// of bytes up to and including the code that completes the picture. Throws StreamRead when the data
// ends before that.
std::uint64_t CheckRunLengths(std::string_view Data, std::uint32_t Compression, std::uint64_t Width,
                              std::uint64_t Height)
{
    std::uint64_t At = 0;
    std::uint64_t X = 0;
    std::uint64_t Y = 0;
    const auto Need = [&](std::uint64_t Count) {
        if (Data.size() - At < Count)
            throw TBitmapError::StreamRead();
    };
    while (Y < Height) {
        // A file whose last row is filled needs neither an end-of-line nor an end-of-bitmap code.
        if (At == Data.size() && Y + 1 == Height && X >= Width)
            return At;
        Need(2);
        const auto Count = static_cast<unsigned char>(Data[At]);
        const auto Code = static_cast<unsigned char>(Data[At + 1]);
        At += 2;
        if (Count != 0) {
            X += Count;
            continue;
        }
        switch (Code) {
        case 0: // end of line
            X = 0;
            ++Y;
            break;
        case 1: // end of bitmap
            return At;
        case 2: // delta: move right and down
            Need(2);
            X += static_cast<unsigned char>(Data[At]);
            Y += static_cast<unsigned char>(Data[At + 1]);
            At += 2;
            break;
        default: { // Code literal pixels, padded to a whole number of 16-bit words
            std::uint64_t Bytes = Compression == BiRle8 ? Code : (Code + 1U) / 2;
            Bytes += Bytes % 2;
            Need(Bytes);
            At += Bytes;
            X += Code;
            break;
        }
        }
    }
    return At;
}

// Raises Qt's global allocation limit for one read, and puts it back afterwards.
class TAllocationLimit
{
public:
    explicit TAllocationLimit(std::uint64_t Bytes) : Previous(QImageReader::allocationLimit())
    {
        const auto Needed = static_cast<int>(Bytes / MiB + 1);
        // A limit of 0 means no limit at all; leave that alone.
        if (Previous != 0 && Needed > Previous)
            QImageReader::setAllocationLimit(Needed);
    }
    ~TAllocationLimit() { QImageReader::setAllocationLimit(Previous); }
    TAllocationLimit(const TAllocationLimit&) = delete;
    TAllocationLimit& operator=(const TAllocationLimit&) = delete;

private:
    int Previous;
};

bool RunLengthCoded(const TLayout& Layout)
{
    return Layout.Compression == BiRle8 || Layout.Compression == BiRle4;
}

// Checks the codes of a run-length coded bitmap in Bytes (the file from its start to Layout.ReadEnd)
// against the size of the picture they describe. Throws StreamRead or NotValid.
void CheckCodes(std::string_view Bytes, const TLayout& Layout)
{
    const std::uint64_t Coded =
        CheckRunLengths(Bytes.substr(Layout.PixelStart), Layout.Compression, Layout.Width, Layout.Height);
    const std::uint64_t Allowed = std::min(DecodedLimit, std::max(RleSmallAllowance, RleBytesPerCodedByte * Coded));
    if (Layout.DecodedBytes > Allowed)
        throw TBitmapError::NotValid();
}

// Decodes the bitmap of Layout that Device holds (open for reading, at its start). Throws NotValid when
// Qt refuses it.
std::unique_ptr<TQtPicture> Decode(QIODevice& Device, const TLayout& Layout)
{
    QImage Image;
    {
        const TAllocationLimit Limit(Layout.DecodedBytes);
        QImageReader Reader(&Device, "bmp");
        if (!Reader.read(&Image) || Image.isNull())
            throw TBitmapError::NotValid();
    }
    return std::make_unique<TQtPicture>(std::move(Image));
}

// Checks the pixel data of Layout in Bytes (the file from its start to Layout.ReadEnd) and decodes it.
std::unique_ptr<TQtPicture> Decode(std::string_view Bytes, const TLayout& Layout)
{
    if (RunLengthCoded(Layout))
        CheckCodes(Bytes, Layout);
    const QByteArray Data = QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    return Decode(Buffer, Layout);
}

// What Qt refuses in a bitmap without run-length codes that CheckHeader lets through, told from the
// file's first bytes (Head) alone. Such a bitmap's pixels cannot make Qt refuse it: Qt leaves a missing
// row as it was, and CheckHeader has made sure none is missing. Throws NotValid. These are the rules of
// the Qt the program is built with; the bitmap fuzz target holds this check to the decoding.
void CheckUncodedRules(std::string_view Head, const TLayout& Layout)
{
    // Qt reads an information header of 52 or 56 bytes as the old 12-byte one: its height is then the
    // high half of the width, its planes and depth the halves of the height. Halves that Qt would accept
    // make, read as they are meant, a picture larger than CheckHeader allows, so every such file that
    // CheckHeader lets through is refused.
    if (Layout.InfoSize == 52 || Layout.InfoSize == 56)
        throw TBitmapError::NotValid();
    if (Layout.Compression != BiBitfields)
        return;
    // The colour masks follow the usual header (inside the later ones, where they are the same bytes) and
    // the OS/2 one, whose masks may lie beyond the pixel data Qt is given (Layout.ReadEnd). Masks cut off
    // there, or a mask with every bit set, which Qt cannot shift into a colour, are refused.
    const std::uint64_t MaskStart = Layout.InfoSize == 64 ? FileHeaderSize + 64 : FileHeaderSize + 40;
    const std::uint64_t MaskCount = Layout.InfoSize >= 108 ? 4 : 3;
    if (Layout.ReadEnd < MaskStart + 4 * MaskCount)
        throw TBitmapError::NotValid();
    for (std::uint64_t Mask = 0; Mask < MaskCount; ++Mask)
        if (U32(Head, MaskStart + 4 * Mask) == 0xFFFFFFFFU)
            throw TBitmapError::NotValid();
}

// Reads Count bytes at Offset of the file into Target. Throws StreamRead when the file ends first (it may
// have shrunk since it was measured) or a read fails.
void ReadAt(TRegularFile& File, std::uint64_t Offset, char* Target, std::uint64_t Count)
{
    try {
        if (File.ReadAt(Offset, Target, Count) != Count)
            throw TBitmapError::StreamRead();
    } catch (const TFileError&) {
        throw TBitmapError::StreamRead();
    }
}

// The first End bytes of an open file as a device Qt's image reader reads from, so that a picture's
// pixels go from the file straight into the decoded image without a copy of the file in between. Qt
// takes a short read for missing rows and decodes on, so the device remembers one: a read that failed,
// or a file that shrank since it was measured.
class TFileRange : public QIODevice
{
public:
    TFileRange(TRegularFile& Source, std::uint64_t End) : File(Source), Length(static_cast<qint64>(End))
    {
        // Unbuffered: Qt reads the pixels a row at a time, each straight into its place.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return Length; }
    // Whether a read gave less than the file was measured to hold.
    bool CameShort() const { return Short; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        const qint64 Count = std::min(MaxSize, Length - pos());
        if (Count <= 0)
            return 0;
        try {
            const auto Got = static_cast<qint64>(
                File.ReadAt(static_cast<std::uint64_t>(pos()), Data, static_cast<std::size_t>(Count)));
            Short = Short || Got < Count;
            return Got;
        } catch (const TFileError&) {
            Short = true;
            return -1;
        }
    }
    qint64 writeData(const char* /*Data*/, qint64 /*MaxSize*/) override { return -1; }

private:
    TRegularFile& File;
    qint64 Length;
    bool Short = false;
};

// The file at Path, opened as every file of the program is; any reason it cannot be is worded the
// bitmap reader's way.
std::unique_ptr<TRegularFile> OpenBitmapFile(const std::string& Path)
{
    try {
        return std::make_unique<TRegularFile>(Path);
    } catch (const TFileError&) {
        throw TBitmapError::CannotOpen(Path);
    }
}

// The bitmap file at Path, opened, measured and its header checked.
struct TOpenBitmap
{
    std::unique_ptr<TRegularFile> File;
    std::uint64_t FileLength = 0;
    std::string Head;
    TLayout Layout;
};

TOpenBitmap OpenBitmap(const std::string& Path)
{
    TOpenBitmap Open;
    Open.File = OpenBitmapFile(Path);
    const std::optional<std::uint64_t> Size = Open.File->Size();
    if (!Size)
        throw TBitmapError::CannotOpen(Path);
    Open.FileLength = *Size;
    Open.Head.assign(std::min(Open.FileLength, LargestHeadSize), '\0');
    ReadAt(*Open.File, 0, Open.Head.data(), Open.Head.size());
    Open.Layout = CheckHeader(Open.Head, Open.FileLength);
    return Open;
}

// The bytes of a run-length coded bitmap that the header accounts for, whose number the header's checks
// have bounded.
std::string ReadCodedBytes(TOpenBitmap& Open)
{
    std::string Bytes(Open.Layout.ReadEnd, '\0');
    ReadAt(*Open.File, 0, Bytes.data(), Bytes.size());
    return Bytes;
}

} // namespace

std::unique_ptr<TQtPicture> ReadQtBitmap(const std::string& Path)
{
    TOpenBitmap Open = OpenBitmap(Path);
    if (RunLengthCoded(Open.Layout))
        return Decode(ReadCodedBytes(Open), Open.Layout);
    // A file that ended early is told as such, whatever Qt made of what it got.
    TFileRange Device(*Open.File, Open.Layout.ReadEnd);
    std::unique_ptr<TQtPicture> Picture;
    try {
        Picture = Decode(Device, Open.Layout);
    } catch (const TBitmapError&) {
        if (Device.CameShort())
            throw TBitmapError::StreamRead();
        throw;
    }
    if (Device.CameShort())
        throw TBitmapError::StreamRead();
    return Picture;
}

std::unique_ptr<TQtPicture> DecodeQtBitmap(std::string_view Bytes)
{
    const TLayout Layout = CheckHeader(Bytes.substr(0, LargestHeadSize), Bytes.size());
    return Decode(Bytes.substr(0, Layout.ReadEnd), Layout);
}

void CheckQtBitmap(const std::string& Path)
{
    TOpenBitmap Open = OpenBitmap(Path);
    if (RunLengthCoded(Open.Layout))
        (void)Decode(ReadCodedBytes(Open), Open.Layout);
    else
        CheckUncodedRules(Open.Head, Open.Layout);
}

void CheckQtBitmapBytes(std::string_view Bytes)
{
    const TLayout Layout = CheckHeader(Bytes.substr(0, LargestHeadSize), Bytes.size());
    if (RunLengthCoded(Layout))
        (void)Decode(Bytes.substr(0, Layout.ReadEnd), Layout);
    else
        CheckUncodedRules(Bytes.substr(0, LargestHeadSize), Layout);
}
