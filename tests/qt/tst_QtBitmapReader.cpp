#include "platform/Errors.h"
#include "platform/qt/QtBitmapReader.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/TempDir.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;
constexpr quint32 BiRle4 = 2;
constexpr quint32 BiBitfields = 3;

void PutU16(QByteArray& Out, quint32 Value)
{
    Out.append(static_cast<char>(Value & 0xFF));
    Out.append(static_cast<char>((Value >> 8) & 0xFF));
}

void PutU32(QByteArray& Out, quint32 Value)
{
    PutU16(Out, Value & 0xFFFF);
    PutU16(Out, Value >> 16);
}

// A bitmap file with the usual 40-byte header; Palette is the colour table as stored (blue, green, red,
// zero for each entry), Pixels the pixel data as stored.
QByteArray Bitmap(qint32 Width, qint32 Height, quint32 BitCount, quint32 Compression, const QByteArray& Palette,
                  const QByteArray& Pixels)
{
    const auto OffBits = static_cast<quint32>(54 + Palette.size());
    QByteArray Out("BM");
    PutU32(Out, OffBits + static_cast<quint32>(Pixels.size()));
    PutU32(Out, 0);
    PutU32(Out, OffBits);
    PutU32(Out, 40);
    PutU32(Out, static_cast<quint32>(Width));
    PutU32(Out, static_cast<quint32>(Height));
    PutU16(Out, 1);
    PutU16(Out, BitCount);
    PutU32(Out, Compression);
    PutU32(Out, Compression == BiRgb ? 0 : static_cast<quint32>(Pixels.size()));
    PutU32(Out, 2835);
    PutU32(Out, 2835);
    PutU32(Out, static_cast<quint32>(Palette.size() / 4));
    PutU32(Out, 0);
    return Out + Palette + Pixels;
}

QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

// Black, red, green, blue.
const QByteArray FourColours = Hex("00000000"
                                   "0000ff00"
                                   "00ff0000"
                                   "ff000000");

// Three by two pixels: the top row red, green, blue; the bottom row blue. Rows are stored bottom first
// unless the height is negative, each padded to four bytes.
const QByteArray Rgb24BottomUp = Hex("ff0000ff0000ff0000000000"
                                     "0000ff00ff00ff0000000000");
const QByteArray Rgb24TopDown = Hex("0000ff00ff00ff0000000000"
                                    "ff0000ff0000ff0000000000");
const QByteArray Indexed8 = Hex("03030300"
                                "01020300");
// Four by two: the bottom row one run of blue, the top row four literal pixels red, green, blue, red.
const QByteArray Rle8 = Hex("0403"
                            "0000"
                            "000401020301"
                            "0001");
// The same three by two at 32 bits a pixel under the usual colour masks (red, green, blue), which follow
// the header where a colour table would.
const QByteArray Masks32 = Hex("0000ff00"
                               "00ff0000"
                               "ff000000");
const QByteArray Bitfields32 = Hex("ff000000ff000000ff000000"
                                   "0000ff0000ff0000ff000000");
const QByteArray Rle4 = Hex("0433"
                            "0000"
                            "00041231"
                            "0001");

std::string_view View(const QByteArray& Bytes)
{
    return std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
}

QString MessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const TBitmapError& Error) {
        return QString::fromStdString(Error.what());
    }
    return {};
}

} // namespace

class TestQtBitmapReader : public TQtCalendarTest
{
    Q_OBJECT

private slots:
    void ReadsOrRefusesCraftedFiles_data();
    void ReadsOrRefusesCraftedFiles();
    void RefusesWhatIsNoRegularFile();
    void LoadsALargePhotograph();
};

void TestQtBitmapReader::ReadsOrRefusesCraftedFiles_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QString>("Message"); // empty when the file loads
    QTest::addColumn<QSize>("Size");

    const QString StreamRead = "Stream read error";
    const QString NotValid = "Bitmap image is not valid";
    const QByteArray Valid24 = Bitmap(3, 2, 24, BiRgb, {}, Rgb24BottomUp);

    QTest::newRow("Rgb24") << Valid24 << QString() << QSize(3, 2);
    QTest::newRow("Rgb24TopDown") << Bitmap(3, -2, 24, BiRgb, {}, Rgb24TopDown) << QString() << QSize(3, 2);
    QTest::newRow("Indexed8") << Bitmap(3, 2, 8, BiRgb, FourColours, Indexed8) << QString() << QSize(3, 2);
    QTest::newRow("Rle8") << Bitmap(4, 2, 8, BiRle8, FourColours, Rle8) << QString() << QSize(4, 2);
    QTest::newRow("Rle4") << Bitmap(4, 2, 4, BiRle4, FourColours, Rle4) << QString() << QSize(4, 2);
    QTest::newRow("Bitfields32") << Bitmap(3, 2, 32, BiBitfields, Masks32, Bitfields32) << QString() << QSize(3, 2);

    QTest::newRow("EmptyFile") << QByteArray() << StreamRead << QSize();
    QTest::newRow("TenBytes") << Valid24.left(10) << StreamRead << QSize();
    // The file header is read whole before its first two bytes are looked at.
    QTest::newRow("TenBytesNoSignature") << QByteArray("GIF89a\0\0\0\0", 10) << StreamRead << QSize();
    QTest::newRow("NoSignature") << QByteArray("XM").append(Valid24.mid(2)) << NotValid << QSize();
    QTest::newRow("IconFile") << Hex("0000010001002020100001000400e8020000160000002800000020000000400000000100")
                              << NotValid << QSize();
    QTest::newRow("InfoHeaderCut") << Valid24.left(30) << StreamRead << QSize();
    QTest::newRow("UnknownInfoHeader") << QByteArray(Valid24).replace(14, 1, "\x14") << NotValid << QSize();
    // Qt reads an information header of 52 bytes as the old 12-byte one, and so finds no picture in it.
    QTest::newRow("FiftyTwoByteInfoHeader")
        << Bitmap(3, 2, 24, BiRgb, QByteArray(12, '\0'), Rgb24BottomUp).replace(14, 1, "\x34") << NotValid << QSize();
    QTest::newRow("MaskWithEveryBitSet")
        << Bitmap(3, 2, 32, BiBitfields, Masks32, Bitfields32).replace(54, 4, "\xff\xff\xff\xff") << NotValid
        << QSize();
    // The masks of the 64-byte header follow it, here beyond the one pixel the file holds.
    QTest::newRow("MasksBeyondThePixels")
        << Bitmap(1, 1, 32, BiBitfields, QByteArray(24, '\0'), Hex("00000000")).replace(14, 1, "\x40") << NotValid
        << QSize();
    QTest::newRow("ColourTableCut") << Bitmap(3, 2, 8, BiRgb, QByteArray(1024, '\x40'), Indexed8).left(54 + 700)
                                    << StreamRead << QSize();
    QTest::newRow("ColourCountBeyondFile")
        << Bitmap(3, 2, 8, BiRgb, FourColours, Indexed8).replace(46, 4, "\0\0\0\x7f") << StreamRead << QSize();
    QTest::newRow("PixelDataCut") << Valid24.chopped(3) << StreamRead << QSize();
    QTest::newRow("RunLengthsCut") << Bitmap(4, 2, 8, BiRle8, FourColours, Rle8.left(8)) << StreamRead << QSize();

    // A few bytes that claim a picture of many gigabytes.
    QTest::newRow("HugeClaimInTinyFile") << Bitmap(100000, 100000, 24, BiRgb, {}, QByteArray(16, '\0')) << StreamRead
                                         << QSize();
    QTest::newRow("HugeCodedClaimInTinyFile")
        << Bitmap(30000, 30000, 8, BiRle8, FourColours, Hex("0001")) << NotValid << QSize();
    QTest::newRow("LargeCodedClaimInTinyFile")
        << Bitmap(8000, 8000, 8, BiRle8, FourColours, Hex("0001")) << NotValid << QSize();
}

void TestQtBitmapReader::ReadsOrRefusesCraftedFiles()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Message);
    QFETCH(QSize, Size);

    const TTempDir Dir;
    const std::string Path = Dir.Write("picture.bmp", View(Bytes));
    std::unique_ptr<TQtPicture> FromFile;
    std::unique_ptr<TQtPicture> FromMemory;
    QElapsedTimer Timer;
    Timer.start();
    QCOMPARE(MessageOf([&] { FromFile = ReadQtBitmap(Path); }), Message);
    QCOMPARE(MessageOf([&] { FromMemory = DecodeQtBitmap(View(Bytes)); }), Message);
    // The check that keeps no picture says the same.
    QCOMPARE(MessageOf([&] { CheckQtBitmap(Path); }), Message);
    QCOMPARE(MessageOf([&] { CheckQtBitmapBytes(View(Bytes)); }), Message);
    if (!Message.isEmpty()) {
        QVERIFY(!FromFile && !FromMemory);
        // Refused from the header alone: nothing the size of the claimed picture was allocated or filled.
        QVERIFY2(Timer.elapsed() < 1000, qPrintable(QString::number(Timer.elapsed())));
        return;
    }
    QVERIFY(FromFile && FromMemory);
    QCOMPARE(FromFile->Image(), FromMemory->Image());
    const QImage& Image = FromFile->Image();
    QCOMPARE(Image.size(), Size);
    // The top row starts red, green, blue whichever way up the rows were stored; the bottom row is blue.
    QCOMPARE(QColor(Image.pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(QColor(Image.pixel(1, 0)), QColor(Qt::green));
    QCOMPARE(QColor(Image.pixel(2, 0)), QColor(Qt::blue));
    QCOMPARE(QColor(Image.pixel(0, 1)), QColor(Qt::blue));
}

void TestQtBitmapReader::RefusesWhatIsNoRegularFile()
{
    const TTempDir Dir;
    const std::string Fifo = Dir.File("pipe.bmp");
    QCOMPARE(mkfifo(Fifo.c_str(), 0600), 0);
    const std::string Missing = Dir.File("missing.bmp");
    const std::string Folder = Dir.File("folder.bmp");
    std::filesystem::create_directory(Folder);
    for (const std::string& Path : {Missing, Folder, Fifo}) {
        const QString Message = QString::fromStdString("Cannot open file " + Path);
        QCOMPARE(MessageOf([&] { ReadQtBitmap(Path); }), Message);
        QCOMPARE(MessageOf([&] { CheckQtBitmap(Path); }), Message);
    }
}

// A 6000 x 4000 photograph at 24 bits a pixel is a 72 MB file that decodes to 96 MB. It loads, and passes
// the check, even when Qt's own allocation limit is set lower, and the limit is back where it was afterwards.
void TestQtBitmapReader::LoadsALargePhotograph()
{
    const TTempDir Dir;
    const std::string Path = Dir.File("photo.bmp");
    constexpr int Width = 6000;
    constexpr int Height = 4000;
    constexpr qint64 RowBytes = Width * 3;
    {
        // The pixels stay zero (black) except the first pixel of the top row, the last one stored.
        const QByteArray Header = Bitmap(Width, Height, 24, BiRgb, {}, {});
        std::ofstream Out(Path, std::ios::binary);
        Out.write(Header.constData(), Header.size());
        Out.seekp(Header.size() + RowBytes * (Height - 1));
        Out.write("\xff\xff\xff", 3);
        Out.seekp(Header.size() + RowBytes * Height - 1);
        Out.put('\0');
        QVERIFY(Out.good());
    }
    QCOMPARE(std::filesystem::file_size(Path), 54U + 72000000U);

    const int Previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16);
    std::unique_ptr<TQtPicture> Picture;
    const QString Message = MessageOf([&] { Picture = ReadQtBitmap(Path); });
    const QString CheckMessage = MessageOf([&] { CheckQtBitmap(Path); });
    const int After = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(Previous);

    QCOMPARE(Message, QString());
    QCOMPARE(CheckMessage, QString());
    QCOMPARE(After, 16);
    QVERIFY(Picture);
    QCOMPARE(Picture->Width(), Width);
    QCOMPARE(Picture->Height(), Height);
    QCOMPARE(QColor(Picture->Image().pixel(0, 0)), QColor(Qt::white));
    QCOMPARE(QColor(Picture->Image().pixel(Width - 1, Height - 1)), QColor(Qt::black));
}

QTEST_GUILESS_MAIN(TestQtBitmapReader)
#include "tst_QtBitmapReader.moc"
