// The main window on a screen with two device pixels to each logical pixel: the layout stays in logical
// pixels, while the calendar text, the picture and the glyphs are drawn at the screen's resolution.
//
// The whole executable runs at that ratio (QT_SCALE_FACTOR is read when the application starts).

#include "drawing/CalendarText.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// How much of a pixel the ink covers: text is blended from white towards a colour that has at least one
// channel at 0 (black, blue 255, maroon 128), so the lowest channel falls from 255 to 0 with coverage.
double Coverage(QRgb Pixel)
{
    return 1.0 - std::min({qRed(Pixel), qGreen(Pixel), qBlue(Pixel)}) / 255.0;
}

struct TEdges
{
    // Of the pixels touched by ink, those only partly covered: the width of the glyphs' blurred rims.
    double PartlyCovered = 0;
    // Of the 2 x 2 blocks on the even grid touched by ink, those not of one colour: zero for a picture
    // enlarged by repeating each pixel.
    double MixedBlocks = 0;
};

TEdges MeasureEdges(const QImage& Image)
{
    int Touched = 0;
    int Partial = 0;
    int Blocks = 0;
    int Mixed = 0;
    for (int Y = 0; Y + 1 < Image.height(); Y += 2)
        for (int X = 0; X + 1 < Image.width(); X += 2) {
            const QRgb Corner = Image.pixel(X, Y);
            bool Inked = false;
            bool Uniform = true;
            for (const auto& [Dx, Dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                const QRgb Pixel = Image.pixel(X + Dx, Y + Dy);
                const double Ink = Coverage(Pixel);
                if (Ink > 0.1) {
                    Inked = true;
                    ++Touched;
                    if (Ink < 0.9)
                        ++Partial;
                }
                Uniform = Uniform && Pixel == Corner;
            }
            if (Inked) {
                ++Blocks;
                Mixed += Uniform ? 0 : 1;
            }
        }
    return {Touched ? double(Partial) / Touched : 0, Blocks ? double(Mixed) / Blocks : 0};
}

int CountHue(const QImage& Image, const QRect& Area, THue Hue)
{
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += HueOf(Image.pixel(X, Y)) == Hue ? 1 : 0;
    return Count;
}

QImage Save(const QImage& Image, const QString& Name)
{
    const QString Path = ArtifactsDir() + '/' + Name;
    Image.save(Path, "PNG");
    return Image;
}

} // namespace

class TestHighDensity : public TQtCalendarTest
{
    Q_OBJECT

private:
    void SetUp() override
    {
        State = std::make_unique<TWindowsState>();
        // 31 March 2024 falls in week row 6 and so in the first cell of March's week row 1; 25 and 26
        // December stand side by side.
        State->Dir.Write("hols2024.txt", "01/01\n31/03\n25/12\n26/12\n");
        State->Start();
    }
    void TearDown() override { State.reset(); }

private slots:

    void layoutStaysLogical()
    {
        QCOMPARE(Form1->devicePixelRatioF(), 2.0);
        QCOMPARE(Form1->size(), QSize(648, 770));
        QCOMPARE(Control(Form1, "PaintBox1")->geometry(), QRect(4, 381, 640, 385));
        QCOMPARE(Control(Form1, "PaintBox1")->width(), 640);
        const QImage& Surface = Form1->PaintBoxCanvas().FinishedImage();
        QCOMPARE(Surface.size(), QSize(1280, 770));
        QCOMPARE(Surface.devicePixelRatio(), 2.0);
    }

    // The window's calendar against the same calendar drawn on a plain 640 x 385 bitmap and enlarged:
    // smoothly enlarged its rims are twice as wide (blurred), enlarged by repeating pixels it is made of
    // 2 x 2 blocks. Drawn at the screen's resolution it is neither.
    void calendarTextIsSharp()
    {
        const QImage Shot = Save(Form1->grab().toImage(), "HighDensity-window@2x.png");
        QCOMPARE(Shot.size(), QSize(1296, 1540));
        // The surface below the buttons: from line 3 (the first header line) on.
        const QRect Body(2 * 4, 2 * (381 + 33), 1280, 2 * (385 - 33));
        const QImage Sharp = Shot.copy(Body);

        const QImage Plain = Save(TWindowsState::FreshCalendar(Form1->Calendar()), "HighDensity-calendar@1x.png");
        const QRect PlainBody(0, 33, 640, 385 - 33);
        const QImage Blurred = Plain.copy(PlainBody).scaled(1280, 704, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage Blocky = Plain.copy(PlainBody).scaled(1280, 704, Qt::IgnoreAspectRatio, Qt::FastTransformation);

        const TEdges OfSharp = MeasureEdges(Sharp);
        const TEdges OfBlurred = MeasureEdges(Blurred);
        const TEdges OfBlocky = MeasureEdges(Blocky);
        const QByteArray Figures = QString("partly covered %1 / %2 / %3, mixed blocks %4 / %5 / %6")
                                       .arg(OfSharp.PartlyCovered)
                                       .arg(OfBlurred.PartlyCovered)
                                       .arg(OfBlocky.PartlyCovered)
                                       .arg(OfSharp.MixedBlocks)
                                       .arg(OfBlurred.MixedBlocks)
                                       .arg(OfBlocky.MixedBlocks)
                                       .toUtf8();
        qInfo("%s", Figures.constData());
        QCOMPARE(OfBlocky.MixedBlocks, 0.0);
        QVERIFY2(OfSharp.MixedBlocks > 0.5, Figures.constData());
        QVERIFY2(OfSharp.PartlyCovered < 0.75 * OfBlurred.PartlyCovered, Figures.constData());
    }

    // Columns from the width the font measures at the screen's resolution (6.5 logical pixels a
    // character, not 7), lines 11 logical pixels apart: maroon in the four holiday cells and nowhere
    // else below the title, black in every other day cell, and every line starting at the column origin.
    void holidaysStandInTheirCells()
    {
        TQtImageCanvas Measure(640, 385, 2.0);
        Measure.SetFontName("Courier New");
        Measure.SetFontBold(true);
        const double CharWidth = Measure.TextWidth(" ");
        const double Origin = std::trunc((640 - Measure.TextWidth(MonthTitles[0])) / 2);
        QVERIFY2(CharWidth != 7.0, "the font measured as at ratio 1");

        const QImage Shot = Form1->grab().toImage();
        const QPoint Surface = 2 * Control(Form1, "PaintBox1")->pos();
        // Characters From..From+Count-1 of text line Line, in device pixels of the window.
        const auto Chars = [&](int Line, int From, int Count) {
            const double Left = 2 * (Origin + From * CharWidth);
            return QRect(Surface.x() + int(Left), Surface.y() + 2 * 11 * Line, int(2 * Count * CharWidth), 2 * 11);
        };
        const QByteArray Where = (ArtifactsDir() + "/HighDensity-window@2x.png").toUtf8();

        std::vector<QRect> HolidayCells;
        for (int q = 0; q <= 3; ++q) {
            // "Sun" begins each weekday line: its first ink lies in the first character.
            const QRect Weekdays = Chars(4 + 8 * q, 0, 85);
            int FirstInk = Shot.width();
            for (int Y = Weekdays.top(); Y <= Weekdays.bottom(); ++Y)
                for (int X = Surface.x(); X < Weekdays.right(); ++X)
                    if (HueOf(Shot.pixel(X, Y)) == THue::Blue) {
                        FirstInk = std::min(FirstInk, X);
                        break;
                    }
            QVERIFY2(FirstInk >= Weekdays.left() && FirstInk < Weekdays.left() + int(2 * CharWidth), Where);

            for (int Block = 0; Block < 3; ++Block) {
                const int m = 3 * q + Block + 1;
                for (int w = 1; w <= 5; ++w)
                    for (int c = 1; c <= 7; ++c) {
                        const auto& DayGrid = Form1->Calendar().Grid.DayGrid;
                        const int Day = DayGrid[m][w][c] != 0 || w != 1 ? DayGrid[m][w][c] : DayGrid[m][6][c];
                        if (Day == 0)
                            continue;
                        const QRect Cell = Chars(4 + 8 * q + w, 29 * Block + 4 * (c - 1), 4);
                        const QByteArray What = QString("%1/%2 in %3").arg(Day).arg(m).arg(Where).toUtf8();
                        if (Form1->Calendar().IsHoliday(HolidayKey(Day, m))) {
                            HolidayCells.push_back(Cell);
                            QVERIFY2(CountHue(Shot, Cell, THue::Maroon) > 8, What.constData());
                            QVERIFY2(CountHue(Shot, Cell, THue::Black) == 0, What.constData());
                        } else {
                            QVERIFY2(CountHue(Shot, Cell, THue::Black) > 8, What.constData());
                            QVERIFY2(CountHue(Shot, Cell, THue::Maroon) == 0, What.constData());
                        }
                    }
            }
        }
        QCOMPARE(HolidayCells.size(), std::size_t(4));

        // Below the title's two lines no maroon lies outside the holiday cells.
        const QRect Below(Surface.x(), Surface.y() + 2 * 33, 1280, 2 * (385 - 33));
        for (int Y = Below.top(); Y <= Below.bottom(); ++Y)
            for (int X = Below.left(); X <= Below.right(); ++X)
                if (HueOf(Shot.pixel(X, Y)) == THue::Maroon &&
                    std::none_of(HolidayCells.begin(), HolidayCells.end(),
                                 [&](const QRect& Cell) { return Cell.contains(X, Y); }))
                    QFAIL(qPrintable(QString("maroon at %1,%2 in %3").arg(X).arg(Y).arg(Where)));
    }

    // The 800 x 600 picture goes straight onto the 1240 x 762 device pixels of Image1: a picture of
    // one-pixel stripes keeps far more than the 620 columns that an intermediate of the control's
    // logical size could hold.
    void pictureIsDrawnFromItsSource()
    {
        QImage Stripes(800, 600, QImage::Format_RGB32);
        for (int X = 0; X < 800; ++X)
            for (int Y = 0; Y < 600; ++Y)
                Stripes.setPixel(X, Y, X % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        Form1->ShowPicture(std::make_unique<TQtPicture>(Stripes));
        const QImage Shot = Form1->grab().toImage();
        const QRect Image1 = Control(Form1, "Image1")->geometry();
        const int Row = 2 * (Image1.top() + 100);
        int Changes = 0;
        for (int X = 2 * Image1.left() + 1; X < 2 * (Image1.left() + Image1.width()); ++X)
            Changes += (qGray(Shot.pixel(X, Row)) < 128) != (qGray(Shot.pixel(X - 1, Row)) < 128) ? 1 : 0;
        QVERIFY2(Changes > 700, qPrintable(QString::number(Changes)));
    }

    // The buttons show the glyphs drawn at twice the size, not the small ones enlarged.
    void glyphsHaveTheirDoubleSizeRendering()
    {
        auto* Year = qobject_cast<QPushButton*>(Control(Form1, "StartButton"));
        QCOMPARE(Year->iconSize(), QSize(16, 16));
        const QImage Shown = Year->icon().pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(Shown.size(), QSize(32, 32));
        const QImage Drawn = QImage(QStringLiteral(":/art/glyph-year@2x.bmp")).convertToFormat(QImage::Format_RGB32);
        // Where the glyph is opaque it is the double-size drawing.
        int Opaque = 0;
        for (int Y = 0; Y < 32; ++Y)
            for (int X = 0; X < 32; ++X)
                if (qAlpha(Shown.pixel(X, Y)) == 255) {
                    ++Opaque;
                    QCOMPARE(QColor(Shown.pixel(X, Y)), QColor(Drawn.pixel(X, Y)));
                }
        QVERIFY(Opaque > 200);
    }

private:
    std::unique_ptr<TWindowsState> State;
};

int main(int Argc, char** Argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication App(Argc, Argv);
    TestHighDensity Test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&Test, Argc, Argv);
}

#include "tst_HighDensity.moc"
