#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtReadyBitmap.h"
#include "tests/support/QtCalendarTest.h"

#include <QFile>
#include <QImage>
#include <QResource>
#include <QTest>

#include <cstring>
#include <string_view>

// The pictures built into the program: each is found at its resource path, decodes, and has the size
// and colour depth the windows rely on.
class TestResources : public TQtCalendarTest
{
    Q_OBJECT

private slots:
    void EachPictureHasItsSizeAndDepth_data();
    void EachPictureHasItsSizeAndDepth();
    void AReadyBitmapIsWhatQtReads_data();
    void AReadyBitmapIsWhatQtReads();
    void NoResourceNoPicture();
};

void TestResources::EachPictureHasItsSizeAndDepth_data()
{
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QSize>("Size");
    QTest::addColumn<int>("BitCount"); // of a bitmap file; 0 for a PNG, which must have transparency
    QTest::addColumn<bool>("Glyph");   // the bottom-left pixel is the transparent key colour

    QTest::newRow("default") << ":/art/default.bmp" << QSize(800, 600) << 32 << false;
    QTest::newRow("year") << ":/art/glyph-year.bmp" << QSize(16, 16) << 4 << true;
    QTest::newRow("picture") << ":/art/glyph-picture.bmp" << QSize(16, 16) << 4 << true;
    QTest::newRow("print") << ":/art/glyph-print.bmp" << QSize(16, 16) << 4 << true;
    QTest::newRow("a4") << ":/art/glyph-a4.bmp" << QSize(16, 16) << 24 << true;
    QTest::newRow("a6") << ":/art/glyph-a6.bmp" << QSize(16, 16) << 24 << true;
    QTest::newRow("exit") << ":/art/glyph-exit.bmp" << QSize(16, 16) << 4 << true;
    QTest::newRow("ok") << ":/art/glyph-ok.bmp" << QSize(36, 18) << 4 << true;
    QTest::newRow("cancel") << ":/art/glyph-cancel.bmp" << QSize(36, 18) << 4 << true;
    for (const char* Name : {"year", "picture", "print", "exit"})
        QTest::addRow("%s@2x", Name) << QString(":/art/glyph-%1@2x.bmp").arg(Name) << QSize(32, 32) << 4 << true;
    for (const char* Name : {"a4", "a6"})
        QTest::addRow("%s@2x", Name) << QString(":/art/glyph-%1@2x.bmp").arg(Name) << QSize(32, 32) << 24 << true;
    for (const char* Name : {"ok", "cancel"})
        QTest::addRow("%s@2x", Name) << QString(":/art/glyph-%1@2x.bmp").arg(Name) << QSize(72, 36) << 4 << true;
    QTest::newRow("icon32bmp") << ":/art/icon-32.bmp" << QSize(32, 32) << 4 << true;
    QTest::newRow("icon32") << ":/art/icon-32.png" << QSize(32, 32) << 0 << false;
    QTest::newRow("icon128") << ":/art/icon-128.png" << QSize(128, 128) << 0 << false;
    QTest::newRow("icon256") << ":/art/icon-256.png" << QSize(256, 256) << 0 << false;
}

void TestResources::EachPictureHasItsSizeAndDepth()
{
    QFETCH(QString, Path);
    QFETCH(QSize, Size);
    QFETCH(int, BitCount);
    QFETCH(bool, Glyph);

    QFile File(Path);
    QVERIFY2(File.open(QIODevice::ReadOnly), qPrintable(Path));
    const QByteArray Bytes = File.readAll();
    QImage Image;
    if (BitCount != 0) {
        // Bitmaps go through the program's own reader; the depth is the file's, not the decoded one.
        QVERIFY(Bytes.startsWith("BM"));
        QCOMPARE(static_cast<int>(static_cast<unsigned char>(Bytes.at(28))), BitCount);
        QCOMPARE(static_cast<int>(static_cast<unsigned char>(Bytes.at(14))), 40);
        Image = DecodeQtBitmap(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())))->Image();
    } else {
        QVERIFY(Image.loadFromData(Bytes, "PNG"));
        QVERIFY(Image.hasAlphaChannel());
        QCOMPARE(qAlpha(Image.pixel(0, 0)), 0);
    }
    QCOMPARE(Image.size(), Size);
    if (Glyph)
        QCOMPARE(QColor(Image.pixel(0, Size.height() - 1)), QColor(255, 0, 255));
    if (Path == ":/art/default.bmp")
        QCOMPARE(Bytes.size(), 64 + 800 * 600 * 4);
}

// The default picture is shown from the resource's own bytes, which are stored uncompressed; the glyphs
// and the 16-colour icon, of 16 colours or 24 bits a pixel, are copied out of theirs, unpacked first
// where the resource compiler stored them compressed. Either way the image is the one Qt's own reader
// makes of the same file, byte for byte, and the one the program's reader makes.
void TestResources::AReadyBitmapIsWhatQtReads_data()
{
    QTest::addColumn<QString>("Path");
    QTest::addColumn<bool>("InPlace");

    QTest::newRow("default") << ":/art/default.bmp" << true;
    for (const char* Name : {"year", "picture", "print", "a4", "a6", "exit", "ok", "cancel"}) {
        QTest::addRow("%s", Name) << QString(":/art/glyph-%1.bmp").arg(Name) << false;
        QTest::addRow("%s@2x", Name) << QString(":/art/glyph-%1@2x.bmp").arg(Name) << false;
    }
    QTest::newRow("icon") << ":/art/icon-32.bmp" << false;
}

void TestResources::AReadyBitmapIsWhatQtReads()
{
    QFETCH(QString, Path);
    QFETCH(bool, InPlace);

    const QImage Ready = ReadyBitmap(Path);
    const QImage Decoded(Path);
    QVERIFY(!Decoded.isNull());
    QCOMPARE(Ready.format(), Decoded.format());
    QCOMPARE(Ready.size(), Decoded.size());
    QCOMPARE(Ready.dotsPerMeterX(), Decoded.dotsPerMeterX());
    QCOMPARE(Ready.dotsPerMeterY(), Decoded.dotsPerMeterY());
    QCOMPARE(Ready.colorTable(), Decoded.colorTable());
    // The pixels of a row; what pads it to 4 bytes is left as it was allocated.
    const auto RowBytes = static_cast<std::size_t>(Decoded.width() * Decoded.depth() / 8);
    for (int Y = 0; Y < Decoded.height(); ++Y)
        QVERIFY2(std::memcmp(Ready.constScanLine(Y), Decoded.constScanLine(Y), RowBytes) == 0,
                 qPrintable(QString("row %1").arg(Y)));

    QFile File(Path);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    QCOMPARE(Ready,
             DecodeQtBitmap(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())))->Image());

    const QResource Resource(Path);
    const uchar* First = Ready.constBits();
    const bool Within = First >= Resource.data() && First + Ready.sizeInBytes() <= Resource.data() + Resource.size();
    QCOMPARE(Within, InPlace);
}

// A path that names no resource gives no picture.
void TestResources::NoResourceNoPicture()
{
    QVERIFY(ReadyBitmap(QStringLiteral(":/art/none.bmp")).isNull());
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_Resources.moc"
