// Draws the program's own pictures and writes them as the files the program is built with:
// the default picture (a lake among hills at sunset), the button glyphs, the icon in several sizes, and
// the kitten of the first-run samples. Everything is drawn from shapes and pixel patterns with fixed
// seeds and no fonts, so the output is the same on every machine.
//
// Usage: MakeArt <art folder> <samples folder>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The sixteen colours of the classic 4-bit palette, in their customary order.
const std::array<QRgb, 16> Palette16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The glyphs' background: the buttons show the colour of a glyph's bottom-left pixel as transparent.
const QRgb Key = qRgb(255, 0, 255);

void Fail(const QString& Why)
{
    std::fprintf(stderr, "MakeArt: %s\n", qPrintable(Why));
    std::exit(1);
}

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

QByteArray Pixels4(const QImage& Image)
{
    const int RowBytes = (Image.width() * 4 + 31) / 32 * 4;
    QByteArray Out;
    for (int Y = Image.height() - 1; Y >= 0; --Y) {
        QByteArray Row(RowBytes, '\0');
        for (int X = 0; X < Image.width(); ++X) {
            const int Index = NearestIndex(Image.pixel(X, Y));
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
    const auto OffBits = static_cast<std::uint32_t>(14 + 40 + Palette.size());
    QByteArray Out("BM");
    PutU32(Out, OffBits + static_cast<std::uint32_t>(Pixels.size()));
    PutU32(Out, 0);
    PutU32(Out, OffBits);
    PutInfoHeader(Out, Width, Height, BitCount, static_cast<std::uint32_t>(Pixels.size()),
                  static_cast<int>(Palette.size() / 4));
    return Out + Palette + Pixels;
}

void WriteBmp24(const QString& Path, const QImage& Image)
{
    WriteFile(Path, BitmapFile(Image.width(), Image.height(), 24, {}, Pixels24(Image)));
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
    QByteArray Small;
    PutInfoHeader(Small, 32, 64, 4, 0, 16);
    Small += Palette16Bytes();
    QImage Opaque = Image32.convertToFormat(QImage::Format_ARGB32);
    QByteArray Mask;
    for (int Y = 31; Y >= 0; --Y) {
        std::uint32_t Bits = 0;
        for (int X = 0; X < 32; ++X) {
            if (qAlpha(Opaque.pixel(X, Y)) < 128) {
                Bits |= 0x80000000U >> X;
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
    Entry(256, 0, 32, Large, First + static_cast<std::uint32_t>(Small.size()));
    WriteFile(Path, Out + Small + Large);
}

// A deterministic generator for the scattered details (trees, flowers, ridges).
class TRandom
{
public:
    explicit TRandom(std::uint32_t Seed) : State(Seed) {}
    // Uniform in [0, 1).
    double Next()
    {
        State = State * 1664525U + 1013904223U;
        return static_cast<double>(State >> 8) / static_cast<double>(1U << 24);
    }
    double Between(double Low, double High) { return Low + (High - Low) * Next(); }

private:
    std::uint32_t State;
};

QImage Canvas(int Width, int Height, QColor Fill)
{
    QImage Image(Width, Height, QImage::Format_ARGB32);
    Image.fill(Fill);
    return Image;
}

// --- The default picture: a lake among hills at sunset ---------------------------------------------------

QPainterPath Ridge(double Width, double Base, double Height, double Roughness, std::uint32_t Seed, double Bottom)
{
    TRandom Random(Seed);
    QPainterPath Path;
    Path.moveTo(0, Bottom);
    const double Phase = Random.Between(0, 6.28);
    double Noise = 0;
    for (double X = 0; X <= Width + 8; X += 8) {
        Noise = 0.7 * Noise + 0.3 * Random.Between(-1, 1);
        const double Y = Base -
                         Height * (0.55 + 0.45 * std::sin(X / Width * 5.1 + Phase)) *
                             (0.75 + 0.25 * std::sin(X / Width * 13.7 + 2 * Phase)) -
                         Roughness * Noise;
        Path.lineTo(X, Y);
    }
    Path.lineTo(Width + 8, Bottom);
    Path.closeSubpath();
    return Path;
}

void Cloud(QPainter& P, double X, double Y, double Scale, int Alpha)
{
    P.setPen(Qt::NoPen);
    QRadialGradient Shade(X, Y - 10 * Scale, 70 * Scale);
    Shade.setColorAt(0, QColor(255, 250, 245, Alpha));
    Shade.setColorAt(1, QColor(250, 215, 200, Alpha));
    P.setBrush(Shade);
    const double Puffs[][3] = {{-40, 0, 22}, {-15, -12, 28}, {15, -16, 30}, {42, -4, 22}, {0, 4, 26}, {28, 6, 18}};
    for (const auto& Puff : Puffs)
        P.drawEllipse(QPointF(X + Puff[0] * Scale, Y + Puff[1] * Scale), Puff[2] * Scale * 1.3, Puff[2] * Scale);
}

void Pine(QPainter& P, double X, double Base, double Height, QColor Colour)
{
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(70, 45, 30));
    P.drawRect(QRectF(X - Height * 0.035, Base - Height * 0.15, Height * 0.07, Height * 0.17));
    P.setBrush(Colour);
    for (int Tier = 0; Tier < 3; ++Tier) {
        const double Top = Base - Height * (1.0 - Tier * 0.22);
        const double Bottom = Base - Height * (0.12 + (2 - Tier) * 0.22) + Height * 0.1;
        const double Half = Height * (0.18 + Tier * 0.07);
        QPainterPath Tri;
        Tri.moveTo(X, Top);
        Tri.lineTo(X + Half, Bottom);
        Tri.lineTo(X - Half, Bottom);
        Tri.closeSubpath();
        P.drawPath(Tri);
    }
}

QImage DefaultPicture()
{
    constexpr int W = 800;
    constexpr int H = 600;
    constexpr double Horizon = 372;
    QImage Image = Canvas(W, H, Qt::white);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);

    QLinearGradient Sky(0, 0, 0, Horizon);
    Sky.setColorAt(0.0, QColor(38, 62, 128));
    Sky.setColorAt(0.45, QColor(112, 140, 200));
    Sky.setColorAt(0.8, QColor(236, 170, 150));
    Sky.setColorAt(1.0, QColor(255, 206, 140));
    P.fillRect(QRectF(0, 0, W, Horizon), Sky);

    const QPointF Sun(560, 270);
    QRadialGradient Glow(Sun, 190);
    Glow.setColorAt(0, QColor(255, 240, 190, 200));
    Glow.setColorAt(0.25, QColor(255, 210, 150, 90));
    Glow.setColorAt(1, QColor(255, 200, 150, 0));
    P.setPen(Qt::NoPen);
    P.setBrush(Glow);
    P.drawEllipse(Sun, 190, 190);
    P.setBrush(QColor(255, 246, 214));
    P.drawEllipse(Sun, 36, 36);

    Cloud(P, 170, 110, 1.1, 210);
    Cloud(P, 390, 70, 0.8, 180);
    Cloud(P, 690, 150, 0.7, 170);

    // Birds: two shallow arcs each.
    P.setPen(QPen(QColor(50, 45, 70), 2, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    const double Birds[][3] = {{300, 170, 9}, {325, 185, 7}, {345, 160, 6}, {640, 95, 8}};
    for (const auto& Bird : Birds) {
        QPainterPath Path;
        Path.moveTo(Bird[0] - Bird[2], Bird[1]);
        Path.quadTo(Bird[0] - Bird[2] / 2, Bird[1] - Bird[2] * 0.6, Bird[0], Bird[1]);
        Path.quadTo(Bird[0] + Bird[2] / 2, Bird[1] - Bird[2] * 0.6, Bird[0] + Bird[2], Bird[1]);
        P.drawPath(Path);
    }

    // Mountains, the far ones paler in the haze.
    P.setPen(Qt::NoPen);
    const QPainterPath Far = Ridge(W, Horizon, 150, 10, 7, Horizon + 1);
    P.setBrush(QColor(150, 140, 175));
    P.drawPath(Far);
    const QPainterPath Near = Ridge(W, Horizon, 90, 7, 21, Horizon + 1);
    QLinearGradient NearShade(0, Horizon - 100, 0, Horizon);
    NearShade.setColorAt(0, QColor(95, 100, 140));
    NearShade.setColorAt(1, QColor(120, 120, 150));
    P.setBrush(NearShade);
    P.drawPath(Near);

    // The lake mirrors the sky, darker towards the viewer, with the sun's path in glints.
    QLinearGradient Water(0, Horizon, 0, H);
    Water.setColorAt(0, QColor(240, 190, 150));
    Water.setColorAt(0.25, QColor(130, 140, 190));
    Water.setColorAt(1, QColor(40, 60, 110));
    P.fillRect(QRectF(0, Horizon, W, H - Horizon), Water);
    {
        QImage Mirror = Image.copy(0, static_cast<int>(Horizon) - 160, W, 160).mirrored(false, true);
        P.setOpacity(0.35);
        P.drawImage(QPointF(0, Horizon), Mirror);
        P.setOpacity(1);
    }
    TRandom Glints(42);
    for (int I = 0; I < 70; ++I) {
        const double Y = Horizon + 4 + Glints.Next() * 150;
        const double Spread = 14 + (Y - Horizon) * 0.5;
        const double X = Sun.x() + Glints.Between(-Spread, Spread);
        const double Length = 8 + Glints.Next() * (10 + (Y - Horizon) * 0.2);
        P.setPen(QPen(QColor(255, 236, 190, static_cast<int>(200 - (Y - Horizon))), 1.6, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(X - Length / 2, Y), QPointF(X + Length / 2, Y));
    }
    P.setPen(QPen(QColor(255, 255, 255, 60), 1));
    for (int I = 0; I < 40; ++I) {
        const double Y = Horizon + 10 + Glints.Next() * 200;
        const double X = Glints.Next() * W;
        P.drawLine(QPointF(X, Y), QPointF(X + 20 + Glints.Next() * 30, Y));
    }

    // The hills on both shores, and a meadow in front.
    P.setPen(Qt::NoPen);
    QPainterPath LeftHill;
    LeftHill.moveTo(0, 330);
    LeftHill.cubicTo(120, 320, 230, 360, 330, 420);
    LeftHill.cubicTo(380, 450, 420, 470, 440, 480);
    LeftHill.lineTo(0, 480);
    LeftHill.closeSubpath();
    QLinearGradient LeftShade(0, 320, 300, 480);
    LeftShade.setColorAt(0, QColor(92, 122, 70));
    LeftShade.setColorAt(1, QColor(48, 82, 48));
    P.setBrush(LeftShade);
    P.drawPath(LeftHill);

    QPainterPath RightHill;
    RightHill.moveTo(W, 360);
    RightHill.cubicTo(740, 360, 680, 390, 620, 420);
    RightHill.cubicTo(590, 436, 570, 446, 555, 452);
    RightHill.lineTo(W, 452);
    RightHill.closeSubpath();
    QLinearGradient RightShade(W, 360, 560, 450);
    RightShade.setColorAt(0, QColor(80, 110, 66));
    RightShade.setColorAt(1, QColor(58, 92, 52));
    P.setBrush(RightShade);
    P.drawPath(RightHill);

    QPainterPath Meadow;
    Meadow.moveTo(0, 480);
    Meadow.cubicTo(200, 470, 380, 500, 520, 520);
    Meadow.cubicTo(640, 537, 740, 530, W, 515);
    Meadow.lineTo(W, H);
    Meadow.lineTo(0, H);
    Meadow.closeSubpath();
    QLinearGradient MeadowShade(0, 470, 0, H);
    MeadowShade.setColorAt(0, QColor(120, 160, 70));
    MeadowShade.setColorAt(1, QColor(50, 100, 40));
    P.setBrush(MeadowShade);
    P.drawPath(Meadow);

    // Pines on the left shore, smaller further up the hill.
    TRandom Trees(5);
    for (int I = 0; I < 16; ++I) {
        const double X = 12 + I * 22 + Trees.Between(-6, 6);
        const double Base = 340 + X * 0.38 + Trees.Between(0, 40);
        const double Height = 34 + (Base - 340) * 0.5 + Trees.Between(-4, 8);
        const int Shade = static_cast<int>(Trees.Between(0, 25));
        Pine(P, X, Base, Height, QColor(28 + Shade, 62 + Shade, 40 + Shade / 2));
    }
    for (int I = 0; I < 7; ++I) {
        const double X = 600 + I * 30 + Trees.Between(-6, 6);
        const double Base = 420 - (X - 600) * 0.25 + Trees.Between(0, 16);
        Pine(P, X, Base, 30 + Trees.Between(0, 12), QColor(34, 70, 44));
    }
    // One large pine close by on the right.
    Pine(P, 720, 560, 170, QColor(26, 58, 34));

    // Flowers in the meadow, denser and larger in front.
    TRandom Flowers(11);
    const QColor Petals[] = {QColor(250, 240, 120), QColor(255, 255, 255), QColor(230, 90, 110), QColor(190, 140, 230)};
    for (int I = 0; I < 260; ++I) {
        const double Y = 500 + std::pow(Flowers.Next(), 0.7) * 100;
        const double X = Flowers.Next() * W;
        const double Radius = 0.8 + (Y - 500) / 40;
        if (X > 660 && Y < 540)
            continue;
        P.setBrush(Petals[static_cast<int>(Flowers.Next() * 4) % 4]);
        P.drawEllipse(QPointF(X, Y), Radius, Radius);
    }
    P.end();
    return Image.convertToFormat(QImage::Format_RGB32);
}

// --- The kitten of the samples --------------------------------------------------------------------------

QImage Kitten()
{
    constexpr int W = 800;
    constexpr int H = 600;
    QImage Image = Canvas(W, H, Qt::white);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);

    QLinearGradient Wall(0, 0, 0, 420);
    Wall.setColorAt(0, QColor(255, 236, 214));
    Wall.setColorAt(1, QColor(250, 212, 200));
    P.fillRect(QRectF(0, 0, W, 420), Wall);
    // Dots on the wallpaper.
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(245, 200, 185));
    for (int Y = 30; Y < 420; Y += 60)
        for (int X = (Y / 60) % 2 * 40 + 20; X < W; X += 80)
            P.drawEllipse(QPointF(X, Y), 7, 7);
    QLinearGradient Floor(0, 420, 0, H);
    Floor.setColorAt(0, QColor(190, 140, 100));
    Floor.setColorAt(1, QColor(150, 100, 70));
    P.fillRect(QRectF(0, 420, W, H - 420), Floor);
    P.setPen(QPen(QColor(130, 90, 60), 2));
    for (int X = -200; X < W + 200; X += 90)
        P.drawLine(QPointF(X, 420), QPointF(X - 120, H));
    // A round rug under the kitten.
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(120, 170, 180));
    P.drawEllipse(QPointF(380, 520), 270, 62);
    P.setBrush(QColor(150, 200, 205));
    P.drawEllipse(QPointF(380, 520), 230, 48);
    P.setBrush(QColor(0, 0, 0, 40));
    P.drawEllipse(QPointF(380, 512), 150, 26);

    const QColor Fur(240, 150, 60);
    const QColor FurLight(252, 200, 130);
    const QColor Stripe(200, 105, 40);
    const QColor Outline(110, 60, 30);
    P.setPen(QPen(Outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The tail curls round to the right.
    QPainterPath Tail;
    Tail.moveTo(470, 480);
    Tail.cubicTo(580, 500, 620, 420, 570, 360);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Outline, 34, Qt::SolidLine, Qt::RoundCap));
    P.drawPath(Tail);
    P.setPen(QPen(Fur, 26, Qt::SolidLine, Qt::RoundCap));
    P.drawPath(Tail);
    P.setPen(QPen(Stripe, 26, Qt::CustomDashLine, Qt::FlatCap));
    {
        QPen Dashes(Stripe, 26, Qt::CustomDashLine, Qt::FlatCap);
        Dashes.setDashPattern({0.35, 0.8});
        P.setPen(Dashes);
        P.drawPath(Tail);
    }

    // The body, sitting.
    P.setPen(QPen(Outline, 4));
    QPainterPath Body;
    Body.moveTo(300, 500);
    Body.cubicTo(270, 420, 300, 320, 380, 310);
    Body.cubicTo(460, 320, 500, 420, 470, 500);
    Body.closeSubpath();
    P.setBrush(Fur);
    P.drawPath(Body);
    P.setPen(Qt::NoPen);
    P.setBrush(FurLight);
    P.drawEllipse(QPointF(385, 430), 48, 62);
    P.setBrush(Stripe);
    for (int I = 0; I < 3; ++I) {
        QPainterPath Left;
        Left.moveTo(300 + I * 2, 390 + I * 34);
        Left.quadTo(325, 398 + I * 34, 330, 404 + I * 34);
        Left.quadTo(318, 408 + I * 34, 296 + I * 2, 404 + I * 34);
        P.drawPath(Left);
        QPainterPath Right;
        Right.moveTo(466 - I * 2, 390 + I * 34);
        Right.quadTo(442, 398 + I * 34, 438, 404 + I * 34);
        Right.quadTo(450, 408 + I * 34, 470 - I * 2, 404 + I * 34);
        P.drawPath(Right);
    }

    // Front paws.
    P.setPen(QPen(Outline, 4));
    P.setBrush(FurLight);
    P.drawEllipse(QPointF(345, 500), 32, 20);
    P.drawEllipse(QPointF(425, 500), 32, 20);
    P.setPen(QPen(Outline, 2.5));
    for (const double X : {338.0, 352.0, 418.0, 432.0})
        P.drawLine(QPointF(X, 490), QPointF(X, 502));

    // The head, with ears.
    P.setPen(QPen(Outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Fur);
    for (const int Side : {-1, 1}) {
        QPainterPath Ear;
        Ear.moveTo(385 + Side * 40, 215);
        Ear.lineTo(385 + Side * 100, 120);
        Ear.lineTo(385 + Side * 112, 235);
        Ear.closeSubpath();
        P.drawPath(Ear);
    }
    P.drawEllipse(QPointF(385, 250), 118, 100);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(250, 170, 170));
    for (const int Side : {-1, 1}) {
        QPainterPath Inner;
        Inner.moveTo(385 + Side * 55, 205);
        Inner.lineTo(385 + Side * 96, 140);
        Inner.lineTo(385 + Side * 100, 210);
        Inner.closeSubpath();
        P.drawPath(Inner);
    }
    // Forehead stripes and a pale muzzle.
    P.setBrush(Stripe);
    for (const double X : {360.0, 385.0, 410.0}) {
        QPainterPath Mark;
        Mark.moveTo(X - 7, 152);
        Mark.quadTo(X, 190, X + 7, 152);
        Mark.closeSubpath();
        P.drawPath(Mark);
    }
    P.setBrush(FurLight);
    P.drawEllipse(QPointF(360, 295), 42, 32);
    P.drawEllipse(QPointF(410, 295), 42, 32);

    // Eyes: large and green, each with a pupil and two highlights.
    for (const int Side : {-1, 1}) {
        const QPointF Centre(385 + Side * 48, 238);
        P.setPen(QPen(Outline, 3.5));
        P.setBrush(Qt::white);
        P.drawEllipse(Centre, 30, 33);
        QRadialGradient Iris(Centre + QPointF(0, 4), 27);
        Iris.setColorAt(0, QColor(170, 220, 90));
        Iris.setColorAt(1, QColor(60, 150, 70));
        P.setPen(Qt::NoPen);
        P.setBrush(Iris);
        P.drawEllipse(Centre + QPointF(Side * 2, 4), 23, 26);
        P.setBrush(QColor(30, 25, 25));
        P.drawEllipse(Centre + QPointF(Side * 3, 6), 11, 17);
        P.setBrush(Qt::white);
        P.drawEllipse(Centre + QPointF(-6, -6), 7, 7);
        P.drawEllipse(Centre + QPointF(8, 14), 3, 3);
    }

    // Nose, mouth, whiskers, and rosy cheeks.
    QPainterPath Nose;
    Nose.moveTo(372, 276);
    Nose.lineTo(398, 276);
    Nose.lineTo(385, 291);
    Nose.closeSubpath();
    P.setPen(QPen(QColor(170, 80, 90), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(QColor(240, 130, 150));
    P.drawPath(Nose);
    P.setPen(QPen(Outline, 3, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    QPainterPath Mouth;
    Mouth.moveTo(385, 291);
    Mouth.lineTo(385, 302);
    Mouth.moveTo(360, 300);
    Mouth.quadTo(372, 314, 385, 302);
    Mouth.quadTo(398, 314, 410, 300);
    P.drawPath(Mouth);
    P.setPen(QPen(QColor(90, 60, 40), 2, Qt::SolidLine, Qt::RoundCap));
    for (const int Side : {-1, 1}) {
        for (int I = 0; I < 3; ++I) {
            QPainterPath Whisker;
            Whisker.moveTo(385 + Side * 45, 290 + I * 8);
            Whisker.quadTo(385 + Side * 100, 280 + I * 12, 385 + Side * 150, 276 + I * 18);
            P.drawPath(Whisker);
        }
    }
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(255, 120, 120, 70));
    P.drawEllipse(QPointF(300, 290), 20, 12);
    P.drawEllipse(QPointF(470, 290), 20, 12);

    // A ball of yarn with a loose strand.
    const QPointF Ball(640, 500);
    P.setPen(QPen(QColor(40, 70, 140), 4));
    P.setBrush(QColor(80, 130, 220));
    P.drawEllipse(Ball, 52, 52);
    P.setPen(QPen(QColor(150, 190, 250), 3, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    for (int I = 0; I < 5; ++I) {
        QPainterPath Thread;
        Thread.moveTo(Ball + QPointF(-44, -20 + I * 12));
        Thread.quadTo(Ball + QPointF(0, -40 + I * 20), Ball + QPointF(44, -10 + I * 10));
        P.drawPath(Thread);
    }
    P.setPen(QPen(QColor(80, 130, 220), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath Strand;
    Strand.moveTo(Ball + QPointF(-40, 30));
    Strand.cubicTo(QPointF(560, 580), QPointF(500, 540), QPointF(450, 560));
    Strand.cubicTo(QPointF(400, 575), QPointF(330, 580), QPointF(260, 560));
    P.drawPath(Strand);
    P.end();
    return Image.convertToFormat(QImage::Format_RGB32);
}

// --- Glyphs and the icon ---------------------------------------------------------------------------------

// A picture from rows of characters, one character a pixel.
QImage FromPattern(const std::vector<const char*>& Rows)
{
    const auto ColourOf = [](char C) -> QRgb {
        switch (C) {
        case '.':
            return Key;
        case 'K':
            return Palette16[0];
        case 'r':
            return Palette16[1];
        case 'G':
            return Palette16[2];
        case 'O':
            return Palette16[3];
        case 'N':
            return Palette16[4];
        case 'T':
            return Palette16[6];
        case 'S':
            return Palette16[7];
        case 'D':
            return Palette16[8];
        case 'R':
            return Palette16[9];
        case 'L':
            return Palette16[10];
        case 'Y':
            return Palette16[11];
        case 'B':
            return Palette16[12];
        case 'A':
            return Palette16[14];
        case 'W':
            return Palette16[15];
        default:
            Fail(QString("unknown pattern colour '%1'").arg(C));
            return 0;
        }
    };
    const int Width = static_cast<int>(std::strlen(Rows.front()));
    QImage Image(Width, static_cast<int>(Rows.size()), QImage::Format_RGB32);
    for (int Y = 0; Y < Image.height(); ++Y) {
        if (static_cast<int>(std::strlen(Rows[static_cast<std::size_t>(Y)])) != Width)
            Fail(QString("pattern row %1 has the wrong width").arg(Y));
        for (int X = 0; X < Width; ++X)
            Image.setPixel(X, Y, ColourOf(Rows[static_cast<std::size_t>(Y)][X]));
    }
    return Image;
}

QImage YearGlyph()
{
    return FromPattern({
        "................", //
        "...S.......S....", //
        ".KKSKKKKKKKSKKK.", //
        ".KRSRRRRRRRSRRK.", //
        ".KRRRRRRRRRRRRK.", //
        ".KKKKKKKKKKKKKK.", //
        ".KWWWWWWWWWWWWK.", //
        ".KWNWNWNWNWNWWK.", //
        ".KWWWWWWWWWWWWK.", //
        ".KWNWNWNWRWNWWK.", //
        ".KWWWWWWWWWWWWK.", //
        ".KWNWNWNWNWNWWK.", //
        ".KWWWWWWWWWWWWK.", //
        ".KWNWNWWWWWWWWK.", //
        ".KKKKKKKKKKKKKK.", //
        "................", //
    });
}

QImage PictureGlyph()
{
    return FromPattern({
        "................", //
        ".OOOOOOOOOOOOOO.", //
        ".OYYYYYYYYYYYYO.", //
        ".OYAAAAAAAAAAYO.", //
        ".OYAAAAAAAYYAYO.", //
        ".OYAWWAAAAYYAYO.", //
        ".OYWWWWAAAAAAYO.", //
        ".OYAAAAAAAAAAYO.", //
        ".OYAAAAAAAAGAYO.", //
        ".OYAAAAAAAGGGYO.", //
        ".OYAGGAAAGGGGYO.", //
        ".OYGGGGLGGGGGYO.", //
        ".OYGGLLLLLGGGYO.", //
        ".OYYYYYYYYYYYYO.", //
        ".OOOOOOOOOOOOOO.", //
        "................", //
    });
}

QImage PrintGlyph()
{
    return FromPattern({
        "................", //
        "....KKKKKKKK....", //
        "....KWWWWWWK....", //
        "....KWNNNNWK....", //
        "....KWWWWWWK....", //
        "..KKKKKKKKKKKK..", //
        ".KSSSSSSSSSSSSK.", //
        ".KSSSSSSSSSLSSK.", //
        ".KDDDDDDDDDDDDK.", //
        ".KSSSSSSSSSSSSK.", //
        ".KSKKKKKKKKKKSK.", //
        ".KSKWWWWWWWWKSK.", //
        ".KKKWNNNNNWWKKK.", //
        "...KWWWWWWWWK...", //
        "...KKKKKKKKKK...", //
        "................", //
    });
}

QImage ExitGlyph()
{
    return FromPattern({
        "................", //
        ".....rrrrrr.....", //
        "...rrRRRRRRrr...", //
        "..rRRRRRRRRRRr..", //
        "..rRRRRRRRRRRr..", //
        ".rRRRRRRRRRRRRr.", //
        ".rRRRRRRRRRRRRr.", //
        ".rRWWWWWWWWWWRr.", //
        ".rRWWWWWWWWWWRr.", //
        ".rRRRRRRRRRRRRr.", //
        ".rRRRRRRRRRRRRr.", //
        "..rRRRRRRRRRRr..", //
        "..rRRRRRRRRRRr..", //
        "...rrRRRRRRrr...", //
        ".....rrrrrr.....", //
        "................", //
    });
}

// A sheet of paper with a digit on it, at 24 bits a pixel: the larger sheet for the larger paper.
QImage PaperGlyph(bool Large)
{
    static const char* const Four[] = {"..X.", ".XX.", "X.X.", "X.X.", "XXXX", "..X.", "..X."};
    static const char* const Six[] = {".XX.", "X...", "X...", "XXX.", "X..X", "X..X", ".XX."};
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(Key);
    const int Left = Large ? 2 : 4;
    const int Top = Large ? 0 : 4;
    const int Right = Large ? 13 : 11;
    const int Bottom = 15;
    const int Fold = Large ? 4 : 3;
    for (int Y = Top; Y <= Bottom; ++Y) {
        for (int X = Left; X <= Right; ++X) {
            const bool Cut = X > Right - Fold + (Y - Top);
            if (Cut)
                continue;
            const bool Edge = X == Left || X == Right || Y == Top || Y == Bottom || X == Right - Fold + (Y - Top);
            // The sheet is lit from the top left.
            const int Light = 255 - (X - Left) * 3 - (Y - Top) * 3;
            Image.setPixel(X, Y, Edge ? qRgb(90, 90, 100) : qRgb(Light, Light, std::min(255, Light + 6)));
        }
    }
    // The folded corner.
    for (int Y = Top + 1; Y < Top + Fold; ++Y)
        for (int X = Right - Fold + 1; X <= Right - Fold + (Y - Top); ++X)
            Image.setPixel(
                X, Y, X == Right - Fold + (Y - Top) || Y == Top + Fold - 1 ? qRgb(90, 90, 100) : qRgb(205, 205, 215));
    const char* const* Digit = Large ? Four : Six;
    const int DigitLeft = Large ? 6 : 6;
    const int DigitTop = Large ? 6 : 8;
    for (int Y = 0; Y < 7; ++Y)
        for (int X = 0; X < 4; ++X)
            if (Digit[Y][X] == 'X')
                Image.setPixel(DigitLeft + X, DigitTop + Y, qRgb(20, 60 + Y * 12, 200 - Y * 6));
    return Image;
}

// Two images of Size x Size side by side: the picture, and its disabled form in grey over a white
// shadow one pixel down and right.
QImage WithDisabled(const QImage& Normal)
{
    const int Size = Normal.width();
    QImage Image(2 * Size, Size, QImage::Format_RGB32);
    Image.fill(Key);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X)
            Image.setPixel(X, Y, Normal.pixel(X, Y));
    const auto Inked = [&](int X, int Y) {
        return X >= 0 && Y >= 0 && X < Size && Y < Size && Normal.pixel(X, Y) != Key && qGray(Normal.pixel(X, Y)) < 200;
    };
    for (int Y = 0; Y < Size; ++Y) {
        for (int X = 0; X < Size; ++X) {
            if (Inked(X, Y))
                Image.setPixel(Size + X, Y, Palette16[8]);
            else if (Inked(X - 1, Y - 1))
                Image.setPixel(Size + X, Y, Palette16[15]);
        }
    }
    return Image;
}

QImage OkGlyph()
{
    return WithDisabled(FromPattern({
        "..................", //
        "..................", //
        "..................", //
        "..............G...", //
        ".............GGG..", //
        "............GGLG..", //
        "...........GGLG...", //
        "..G.......GGLG....", //
        ".GGG.....GGLG.....", //
        ".GLGG...GGLG......", //
        "..GLGG.GGLG.......", //
        "...GLGGGLG........", //
        "....GLGLG.........", //
        ".....GLG..........", //
        "......G...........", //
        "..................", //
        "..................", //
        "..................", //
    }));
}

QImage CancelGlyph()
{
    QImage Cross(18, 18, QImage::Format_RGB32);
    Cross.fill(Key);
    for (int Y = 3; Y <= 14; ++Y) {
        for (int X = 3; X <= 14; ++X) {
            const int Down = std::abs(X - Y);
            const int Up = std::abs(X + Y - 17);
            if (Down <= 1 || Up <= 1)
                Cross.setPixel(X, Y, Down == 0 || Up == 0 ? Palette16[9] : Palette16[1]);
        }
    }
    return WithDisabled(Cross);
}

// The icon: a calendar page with a red binding and two rings, a small landscape above and the grid of
// days below, the way the program shows a picture above the year. Drawn antialiased in a 32-unit square
// for the large renderings.
QImage Icon(int Size)
{
    QImage Image(Size, Size, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.scale(Size / 32.0, Size / 32.0);
    const double Line = 0.7;
    const auto Colour = [](int Index) { return QColor(Palette16[static_cast<std::size_t>(Index)]); };

    P.setPen(QPen(Colour(4), Line));
    P.setBrush(Colour(15));
    P.drawRect(QRectF(3, 5, 25, 25));
    P.setPen(Qt::NoPen);
    P.setBrush(Colour(9));
    P.drawRect(QRectF(4, 6, 24, 4));
    P.setBrush(Colour(1));
    P.drawRect(QRectF(4, 10, 24, 1));

    // The landscape: sky, sun, hill.
    P.setBrush(Colour(14));
    P.drawRect(QRectF(6, 12, 20, 6));
    P.setBrush(Colour(11));
    P.drawEllipse(QRectF(20, 13, 3, 3));
    QPainterPath Hill;
    Hill.moveTo(6, 18);
    Hill.lineTo(6, 16);
    Hill.quadTo(11, 13, 16, 16);
    Hill.quadTo(21, 14.5, 26, 16.5);
    Hill.lineTo(26, 18);
    Hill.closeSubpath();
    P.setBrush(Colour(2));
    P.drawPath(Hill);
    P.setPen(QPen(Colour(4), Line));
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRectF(6, 12, 20, 6));

    // The days: three rows of seven, one of them a holiday.
    P.setPen(Qt::NoPen);
    for (int Row = 0; Row < 3; ++Row) {
        for (int Column = 0; Column < 7; ++Column) {
            P.setBrush(Row == 1 && Column == 4 ? Colour(9) : Colour(4));
            P.drawRect(QRectF(6 + Column * 3, 21 + Row * 3, 2, 2));
        }
    }

    // The rings over the binding.
    P.setPen(QPen(Colour(0), 0.6));
    P.setBrush(Colour(7));
    P.drawRoundedRect(QRectF(9, 2, 2, 6), 1, 1);
    P.drawRoundedRect(QRectF(21, 2, 2, 6), 1, 1);
    P.end();

    return Image;
}

// The icon at 32 x 32 in the sixteen colours, set pixel by pixel after the same design as Icon().
QImage Icon32Pixels()
{
    QImage Image(32, 32, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    const auto Fill = [&](int Left, int Top, int Right, int Bottom, int Index) {
        for (int Y = Top; Y <= Bottom; ++Y)
            for (int X = Left; X <= Right; ++X)
                Image.setPixel(X, Y, Palette16[static_cast<std::size_t>(Index)]);
    };
    Fill(3, 5, 28, 30, 4);    // the page's outline
    Fill(4, 6, 27, 29, 15);   // the page
    Fill(4, 6, 27, 9, 9);     // the binding
    Fill(4, 10, 27, 10, 1);   // its shadow
    Fill(6, 12, 25, 18, 4);   // the landscape's frame
    Fill(7, 13, 24, 17, 14);  // sky
    Fill(20, 13, 22, 15, 11); // sun
    Fill(20, 13, 20, 13, 14);
    Fill(22, 13, 22, 13, 14);
    Fill(7, 16, 24, 17, 2); // hills
    Fill(9, 15, 13, 15, 2);
    Fill(10, 14, 12, 14, 2);
    Fill(15, 15, 18, 15, 2);
    for (int Row = 0; Row < 3; ++Row)
        for (int Column = 0; Column < 7; ++Column)
            Fill(6 + Column * 3, 21 + Row * 3, 7 + Column * 3, 22 + Row * 3, Row == 1 && Column == 4 ? 9 : 4);
    for (const int Left : {8, 20}) {
        // A ring: silver in a black outline, rounded at the top.
        Fill(Left, 3, Left + 3, 8, 0);
        Fill(Left + 1, 2, Left + 2, 2, 0);
        Fill(Left + 1, 3, Left + 2, 7, 7);
    }
    return Image;
}

// A glyph at twice its size for high-density screens, by the EPX rule: each pixel becomes four, and a
// quarter takes the colour of the two neighbours it touches where those agree and the other two do not.
// Outlines stay one colour wide and hard-edged, and a diagonal step becomes a finer staircase instead of
// the block it would be when simply blown up. No colour is added, so a 16-colour glyph stays in the
// palette, and the key colour stays where it was.
QImage Doubled(const QImage& Image)
{
    const int W = Image.width();
    const int H = Image.height();
    const auto At = [&](int X, int Y) { return Image.pixel(std::clamp(X, 0, W - 1), std::clamp(Y, 0, H - 1)); };
    QImage Out(2 * W, 2 * H, QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y) {
        for (int X = 0; X < W; ++X) {
            const QRgb P = At(X, Y);
            const QRgb Up = At(X, Y - 1);
            const QRgb Right = At(X + 1, Y);
            const QRgb Left = At(X - 1, Y);
            const QRgb Down = At(X, Y + 1);
            Out.setPixel(2 * X, 2 * Y, Left == Up && Left != Down && Up != Right ? Up : P);
            Out.setPixel(2 * X + 1, 2 * Y, Up == Right && Up != Left && Right != Down ? Right : P);
            Out.setPixel(2 * X, 2 * Y + 1, Down == Left && Down != Right && Left != Up ? Left : P);
            Out.setPixel(2 * X + 1, 2 * Y + 1, Right == Down && Right != Up && Down != Left ? Down : P);
        }
    }
    return Out;
}

// The 32 x 32 icon as a 16-colour bitmap: transparent pixels take the glyphs' key colour.
QImage OnKey(const QImage& Image)
{
    QImage Out(Image.size(), QImage::Format_RGB32);
    Out.fill(Key);
    QPainter P(&Out);
    P.drawImage(0, 0, Image);
    return Out;
}

} // namespace

int main(int Argc, char** Argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(Argc, Argv);
    if (Argc != 3)
        Fail("usage: MakeArt <art folder> <samples folder>");
    const QString Art = QString::fromLocal8Bit(Argv[1]);
    const QString Samples = QString::fromLocal8Bit(Argv[2]);
    QDir().mkpath(Art);
    QDir().mkpath(Samples);
    const auto In = [](const QString& Folder, const char* Name) { return Folder + '/' + Name; };

    WriteBmp24(In(Art, "default.bmp"), DefaultPicture());
    WriteBmp24(In(Samples, "kitten.bmp"), Kitten());

    WriteBmp4(In(Art, "glyph-year.bmp"), YearGlyph());
    WriteBmp4(In(Art, "glyph-picture.bmp"), PictureGlyph());
    WriteBmp4(In(Art, "glyph-print.bmp"), PrintGlyph());
    WriteBmp4(In(Art, "glyph-exit.bmp"), ExitGlyph());
    WriteBmp24(In(Art, "glyph-a4.bmp"), PaperGlyph(true));
    WriteBmp24(In(Art, "glyph-a6.bmp"), PaperGlyph(false));
    WriteBmp4(In(Art, "glyph-ok.bmp"), OkGlyph());
    WriteBmp4(In(Art, "glyph-cancel.bmp"), CancelGlyph());

    // The same glyphs for a device pixel ratio of 2, in the same depths: 32 x 32, and 72 x 36 for the
    // OK and Cancel strips.
    WriteBmp4(In(Art, "glyph-year@2x.bmp"), Doubled(YearGlyph()));
    WriteBmp4(In(Art, "glyph-picture@2x.bmp"), Doubled(PictureGlyph()));
    WriteBmp4(In(Art, "glyph-print@2x.bmp"), Doubled(PrintGlyph()));
    WriteBmp4(In(Art, "glyph-exit@2x.bmp"), Doubled(ExitGlyph()));
    WriteBmp24(In(Art, "glyph-a4@2x.bmp"), Doubled(PaperGlyph(true)));
    WriteBmp24(In(Art, "glyph-a6@2x.bmp"), Doubled(PaperGlyph(false)));
    WriteBmp4(In(Art, "glyph-ok@2x.bmp"), Doubled(OkGlyph()));
    WriteBmp4(In(Art, "glyph-cancel@2x.bmp"), Doubled(CancelGlyph()));

    const QImage Icon32 = Icon32Pixels();
    const QImage Icon256 = Icon(256);
    WriteBmp4(In(Art, "icon-32.bmp"), OnKey(Icon32));
    WritePng(In(Art, "icon-32.png"), Icon32);
    WritePng(In(Art, "icon-128.png"), Icon(128));
    WritePng(In(Art, "icon-256.png"), Icon256);
    WriteIco(In(Art, "app.ico"), Icon32, Icon256);
    return 0;
}
