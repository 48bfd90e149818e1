#include "drawing/CalendarText.h"
#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtTestSupport.h"

#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

namespace {

// True for a pixel clearly darker than the white background.
bool IsInk(QRgb Pixel)
{
    return qGray(Pixel) < 160;
}

// The rows of Image's [Left, Right) columns holding ink, as [first, last]; {-1, -1} when none do.
QPair<int, int> InkRows(const QImage& Image, int Left, int Right)
{
    int First = -1;
    int Last = -1;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = Left; x < Right; ++x)
            if (IsInk(Image.pixel(x, y))) {
                if (First < 0)
                    First = y;
                Last = y;
                break;
            }
    return {First, Last};
}

} // namespace

class TestQtCanvas : public TQtCalendarTest
{
    Q_OBJECT

private slots:
    void courierNewIsFixedPitch();
    void courierNewDrawsAsQtDrawsItByName_data();
    void courierNewDrawsAsQtDrawsItByName();
    void fontHeightFollowsPoints_data();
    void fontHeightFollowsPoints();
    void widthsAreWholePixelsAndAdd();
    void widthsFollowTheFontTheyAreMeasuredIn();
    void textCellsAreOpaqueWithTheirTopAtY();
    void textColour();
    void stretchDrawFillsTheRectangle();
    void highDensityWidthsAreDevicePixelsAndRunsAbut();
    void highDensitySurface();
    void printerCanvasNeedsAnOpenJob();
    void printerCanvasDrawsOnAPdfPage();
};

// fontconfig stands Liberation Mono in for "Courier New"; any fixed-pitch substitute is accepted, but a
// proportional face would break the columns, so that fails.
void TestQtCanvas::courierNewIsFixedPitch()
{
    TQtImageCanvas Canvas(640, 385);
    Canvas.SetFontName("Courier New");
    const QFontInfo Info(Canvas.CurrentFont());
    QVERIFY2(Info.fixedPitch(), qPrintable("not a fixed-pitch face: " + Info.family()));
    QVERIFY2(Info.family() == "Courier New" || Info.family() == "Liberation Mono", qPrintable(Info.family()));

    // 7 pixels a character at 8 points, bold as wide as plain: the first header line is 588 wide and
    // the column origin on the 640-pixel surface is 26.
    const std::string Title = MonthTitles[0];
    QCOMPARE(Canvas.TextWidth("M"), 7);
    QCOMPARE(Canvas.TextWidth(Title), 588);
    Canvas.SetFontBold(true);
    QCOMPARE(Canvas.TextWidth("M"), 7);
    QCOMPARE(Canvas.TextWidth(Title), 588);
}

// Asked for by the face that stands in for it, "Courier New" draws exactly what Qt draws when given that
// name itself and left to the font configuration, at each size and weight the calendar uses, on the
// surface and at twice its pixels.
void TestQtCanvas::courierNewDrawsAsQtDrawsItByName_data()
{
    QTest::addColumn<int>("Points");
    QTest::addColumn<bool>("Bold");
    QTest::addColumn<qreal>("Ratio");
    QTest::newRow("8 plain") << 8 << false << 1.0;
    QTest::newRow("8 bold") << 8 << true << 1.0;
    QTest::newRow("11 bold") << 11 << true << 1.0;
    QTest::newRow("14 plain") << 14 << false << 1.0;
    QTest::newRow("8 plain at ratio 2") << 8 << false << 2.0;
    QTest::newRow("11 bold at ratio 2") << 11 << true << 2.0;
}

void TestQtCanvas::courierNewDrawsAsQtDrawsItByName()
{
    QFETCH(int, Points);
    QFETCH(bool, Bold);
    QFETCH(qreal, Ratio);
    const QString Text = QStringLiteral("Calendar for 2024  Sun Mon 14 15 30 31 Wed");
    TQtImageCanvas Canvas(360, 30, Ratio);
    Canvas.SetFontName("Courier New");
    Canvas.SetFontSize(Points);
    Canvas.SetFontBold(Bold);
    Canvas.SetFontColor(clMaroon);
    Canvas.TextOut(3, 4, Text.toStdString());
    const QImage& Drawn = Canvas.FinishedImage();

    // Drawn by a plain painter in the device's pixels, which the canvas draws in at any ratio.
    QImage Expected(Drawn.size(), QImage::Format_RGB32);
    Expected.setDotsPerMeterX(Drawn.dotsPerMeterX());
    Expected.setDotsPerMeterY(Drawn.dotsPerMeterY());
    Expected.fill(Qt::white);
    QFont ByName(QStringLiteral("Courier New"));
    ByName.setPixelSize(qRound(-Canvas.FontHeight() * Ratio));
    ByName.setBold(Bold);
    ByName.setHintingPreference(QFont::PreferFullHinting);
    {
        QPainter Painter(&Expected);
        Painter.setFont(ByName);
        Painter.setPen(QColor(128, 0, 0));
        Painter.drawText(QPointF(3 * Ratio, 4 * Ratio + QFontMetrics(ByName, &Expected).ascent()), Text);
    }
    // The canvas names the face the font configuration settled on, not the one it was asked for.
    QCOMPARE(Canvas.CurrentFont().family(), QFontInfo(ByName).family());
    QVERIFY(InkRows(Expected, 0, Expected.width()).first >= 0);
    // Compared pixel for pixel in the device's pixels, which the reference is drawn in.
    QImage Pixels = Drawn.copy();
    Pixels.setDevicePixelRatio(1.0);
    QCOMPARE(Pixels, Expected);
}

void TestQtCanvas::fontHeightFollowsPoints_data()
{
    QTest::addColumn<int>("Points");
    QTest::addColumn<int>("Height");
    QTest::newRow("default 8") << 0 << -11;
    QTest::newRow("5") << 5 << -7;    // 6.67
    QTest::newRow("10") << 10 << -13; // 13.33
    QTest::newRow("11") << 11 << -15; // 14.67
    QTest::newRow("14") << 14 << -19; // 18.67
}

void TestQtCanvas::fontHeightFollowsPoints()
{
    QFETCH(int, Points);
    QFETCH(int, Height);
    TQtImageCanvas Canvas(640, 385);
    Canvas.SetFontName("Courier New");
    if (Points != 0)
        Canvas.SetFontSize(Points);
    QCOMPARE(Canvas.FontSize(), Points != 0 ? Points : 8);
    QCOMPARE(Canvas.FontHeight(), Height);
    QCOMPARE(Canvas.CurrentFont().pixelSize(), -Height);
    QCOMPARE(Canvas.TextWidth(""), 0);
}

// The runs of a row, measured one by one, add up to the whole row, in plain and in bold, at every size
// the calendar uses on screen.
void TestQtCanvas::widthsAreWholePixelsAndAdd()
{
    TQtImageCanvas Canvas(640, 385);
    Canvas.SetFontName("Courier New");
    const std::string Row = " 30  31                   1            1   2   3   4   5          1   2   3   4   5  ";
    for (int Points : {8, 11}) {
        for (bool Bold : {false, true}) {
            Canvas.SetFontSize(Points);
            Canvas.SetFontBold(Bold);
            const double Cell = Canvas.TextWidth(" ");
            QCOMPARE(Cell, std::round(Cell));
            QCOMPARE(Canvas.TextWidth(Row), Cell * static_cast<double>(Row.size()));
            double Sum = 0;
            for (std::size_t From = 0; From < Row.size(); From += 5)
                Sum += Canvas.TextWidth(Row.substr(From, 5));
            QCOMPARE(Sum, Canvas.TextWidth(Row));
        }
    }
}

// The same texts measured again and again while the font changes back and forth give each time what Qt
// measures for the font of that moment, in a proportional face too, where each text has a width of its own.
void TestQtCanvas::widthsFollowTheFontTheyAreMeasuredIn()
{
    TQtImageCanvas Canvas(640, 385);
    const QImage& Device = Canvas.FinishedImage();
    for (int Round = 0; Round < 3; ++Round) {
        for (const char* Face : {"Courier New", "DejaVu Sans"}) {
            for (int Points : {8, 11, 5}) {
                for (bool Bold : {false, true}) {
                    Canvas.SetFontName(Face);
                    Canvas.SetFontSize(Points);
                    Canvas.SetFontBold(Bold);
                    for (const char* Text : {"Calendar for 2027", "WWWW", "iiii", " 25 "}) {
                        const int Expected = QFontMetrics(Canvas.CurrentFont(), &Device).horizontalAdvance(Text);
                        QCOMPARE(Canvas.TextWidth(Text), Expected);
                    }
                }
            }
        }
    }
}

void TestQtCanvas::textCellsAreOpaqueWithTheirTopAtY()
{
    TQtImageCanvas Canvas(200, 60);
    Canvas.SetFontName("Courier New");
    Canvas.TextOut(10, 20, "MMMM");
    const QImage Drawn = Canvas.FinishedImage();
    const auto Rows = InkRows(Drawn, 0, Drawn.width());
    const QFontMetrics Metrics(Canvas.CurrentFont(), &Drawn);
    QVERIFY2(Rows.first >= 20 && Rows.second < 20 + Metrics.ascent() + Metrics.descent(),
             qPrintable(QString("ink in rows %1..%2").arg(Rows.first).arg(Rows.second)));
    QCOMPARE(InkRows(Drawn, 0, 10).first, -1);
    QCOMPARE(InkRows(Drawn, 10 + 28, Drawn.width()).first, -1);

    // Spaces drawn over the text paint their cells white: a newer line covers an older one.
    Canvas.TextOut(10, 20, "    ");
    QCOMPARE(InkRows(Canvas.FinishedImage(), 0, 200).first, -1);

    // On black, the white cell is exactly the text's width and ascent + descent from Y down.
    QImage Black(1, 1, QImage::Format_RGB32);
    Black.fill(Qt::black);
    Canvas.StretchDraw({0, 0, 200, 60}, TQtPicture(Black));
    Canvas.TextOut(10, 20, "    ");
    const QImage Cell = Canvas.FinishedImage();
    QRect White;
    for (int y = 0; y < Cell.height(); ++y)
        for (int x = 0; x < Cell.width(); ++x)
            if (!IsInk(Cell.pixel(x, y)))
                White |= QRect(x, y, 1, 1);
    QCOMPARE(White, QRect(10, 20, qRound(Canvas.TextWidth("    ")), Metrics.ascent() + Metrics.descent()));
}

void TestQtCanvas::textColour()
{
    TQtImageCanvas Canvas(100, 30);
    Canvas.SetFontName("Courier New");
    Canvas.SetFontBold(true);
    Canvas.SetFontColor(clMaroon);
    Canvas.TextOut(0, 0, "MMM");
    Canvas.SetFontColor(clBlue);
    Canvas.TextOut(50, 0, "MMM");
    const QImage Drawn = Canvas.FinishedImage();
    QRgb DarkestMaroon = qRgb(255, 255, 255);
    QRgb DarkestBlue = DarkestMaroon;
    for (int y = 0; y < Drawn.height(); ++y)
        for (int x = 0; x < Drawn.width(); ++x) {
            QRgb& Darkest = x < 50 ? DarkestMaroon : DarkestBlue;
            if (qGray(Drawn.pixel(x, y)) < qGray(Darkest))
                Darkest = Drawn.pixel(x, y);
        }
    QCOMPARE(QColor(DarkestMaroon), QColor(128, 0, 0));
    QCOMPARE(QColor(DarkestBlue), QColor(0, 0, 255));
}

void TestQtCanvas::stretchDrawFillsTheRectangle()
{
    QImage Source(2, 1, QImage::Format_RGB32);
    Source.setPixel(0, 0, qRgb(255, 0, 0));
    Source.setPixel(1, 0, qRgb(0, 0, 255));
    TQtImageCanvas Canvas(120, 80);
    Canvas.StretchDraw({10, 20, 110, 60}, TQtPicture(Source));
    const QImage Drawn = Canvas.FinishedImage();
    QCOMPARE(QColor(Drawn.pixel(15, 25)), QColor(255, 0, 0));
    QCOMPARE(QColor(Drawn.pixel(105, 55)), QColor(0, 0, 255));
    QCOMPARE(QColor(Drawn.pixel(5, 25)), QColor(Qt::white));
    QCOMPARE(QColor(Drawn.pixel(50, 65)), QColor(Qt::white));
    QCOMPARE(QColor(Drawn.pixel(50, 15)), QColor(Qt::white));
}

// At ratio 2 the font is built and measured at the bitmap's resolution: widths are whole device pixels,
// so half pixels of the surface, and a row drawn in runs, each at the end of the one before, is the
// same picture as the row drawn at once.
void TestQtCanvas::highDensityWidthsAreDevicePixelsAndRunsAbut()
{
    const std::string Row = " 30  31                   1            1   2   3   4   5          1   2   3   4   5  ";
    for (bool Bold : {false, true}) {
        TQtImageCanvas Whole(640, 30, 2.0);
        TQtImageCanvas Runs(640, 30, 2.0);
        for (TQtImageCanvas* Canvas : {&Whole, &Runs}) {
            Canvas->SetFontName("Courier New");
            Canvas->SetFontBold(Bold);
        }
        const double Cell = Runs.TextWidth(" ");
        QCOMPARE(Cell * 2, std::round(Cell * 2));
        QCOMPARE(Runs.TextWidth(Row), Cell * static_cast<double>(Row.size()));
        // The 8-point face at 96 dpi is 7 pixels a character on a plain surface; at twice the pixels
        // its hinting is that of the finer grid, within a device pixel of twice 7 either way.
        QVERIFY2(Cell >= 6.5 && Cell <= 7.5, qPrintable(QString::number(Cell)));

        Whole.TextOut(26, 10, Row);
        double X = 26;
        for (std::size_t From = 0; From < Row.size(); From += 5) {
            const std::string Run = Row.substr(From, 5);
            Runs.TextOut(X, 10, Run);
            X += Runs.TextWidth(Run);
        }
        QCOMPARE(X, 26 + Runs.TextWidth(Row));
        QCOMPARE(Runs.FinishedImage(), Whole.FinishedImage());
        // Drawn in logical coordinates: the row's ink starts on device row 20 or below.
        QVERIFY(InkRows(Whole.FinishedImage(), 0, 1280).first >= 20);
    }
}

void TestQtCanvas::highDensitySurface()
{
    TQtImageCanvas Canvas(640, 385, 2.0);
    QCOMPARE(Canvas.FinishedImage().size(), QSize(1280, 770));
    QCOMPARE(Canvas.FinishedImage().devicePixelRatio(), 2.0);
    Canvas.SetFontName("Courier New");
    QCOMPARE(Canvas.FontHeight(), -11);
    Canvas.TextOut(600, 370, "M");
    // Logical coordinates: the glyph lands in the bottom-right corner of the doubled bitmap.
    QVERIFY(InkRows(Canvas.FinishedImage(), 1200, 1280).first >= 740);
    QCOMPARE(Canvas.FinishedImage().pixelColor(1279, 769), QColor(Qt::white));
}

void TestQtCanvas::printerCanvasNeedsAnOpenJob()
{
    TQtPrinterCanvas Canvas;
    QVERIFY(!Canvas.Active());
    Canvas.SetFontName("Courier New");
    Canvas.SetFontSize(10);
    for (const auto& Draw : std::initializer_list<std::function<void()>>{
             [&] { Canvas.TextOut(0, 0, "x"); },
             [&] { Canvas.TextWidth("x"); },
             [&] {
                 Canvas.StretchDraw({0, 0, 1, 1}, TQtPicture(QImage(1, 1, QImage::Format_RGB32)));
             },
         }) {
        try {
            Draw();
            QFAIL("drawing without a job did not throw");
        } catch (const TPrinterError& Error) {
            QCOMPARE(QString(Error.what()), QString("Printer is not currently printing"));
        }
    }
    QVERIFY(!Canvas.End());
}

void TestQtCanvas::printerCanvasDrawsOnAPdfPage()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Path = Dir.filePath("page.pdf");
    QPrinter Pdf(QPrinter::HighResolution);
    Pdf.setOutputFormat(QPrinter::PdfFormat);
    Pdf.setOutputFileName(Path);

    TQtPrinterCanvas Canvas;
    // A size set before the job takes the printer's resolution once the job begins.
    Canvas.SetFontName("Courier New");
    Canvas.SetFontSize(10);
    QCOMPARE(Canvas.FontHeight(), -13);
    Canvas.Begin(Pdf);
    QVERIFY(Canvas.Active());
    const int Dpi = Pdf.logicalDpiY();
    QCOMPARE(Canvas.FontHeight(), -qRound(10.0 * Dpi / 72.0));

    Canvas.SetFontFixedPitch(true);
    QVERIFY(QFontInfo(Canvas.CurrentFont()).fixedPitch());
    const double Cell = Canvas.TextWidth("M");
    QVERIFY(Cell > 0);
    QCOMPARE(Canvas.TextWidth(MonthTitles[0]), 84 * Cell);
    Canvas.TextOut(100, 100, "Calendar for 2022");
    Canvas.StretchDraw({0, 200, 400, 400}, TQtPicture(QImage(4, 4, QImage::Format_RGB32)));
    try {
        Canvas.Begin(Pdf);
        QFAIL("a second Begin did not throw");
    } catch (const TPrinterError& Error) {
        QCOMPARE(QString(Error.what()), QString("Printing in progress"));
    }
    QVERIFY(Canvas.End());
    QVERIFY(!Canvas.Active());

    QFile File(Path);
    QVERIFY(File.open(QIODevice::ReadOnly));
    QVERIFY(File.read(5) == "%PDF-");
    QVERIFY(File.size() > 500);
    const QString Artefact = ArtifactsDir() + "/QtCanvasPage.pdf";
    QFile::remove(Artefact);
    QFile::copy(Path, Artefact);
}

QTEST_MAIN(TestQtCanvas)
#include "tst_QtCanvas.moc"
