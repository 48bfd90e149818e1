// The default picture: a lake among hills at sunset.

#include "Scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Returns a closed mountain outline from x = 0 to a little beyond Width. Two sine waves give the
// broad shape and smoothed random steps the jagged edge. The first factor runs from 0.1 to 1 and
// the second from 0.5 to 1, so before the noise the crest lies between 0.05 and 1 times Height
// above Base.
QPainterPath Ridge(double Width, double Base, double Height, double Roughness, std::uint32_t Seed, double Bottom)
{
    TRandom Random(Seed);
    QPainterPath Path;
    Path.moveTo(0, Bottom);
    const double Phase = Random.Between(0, 6.28);
    double Noise = 0;
    // Goes one step of 8 past the width, so the outline's right side falls outside the picture.
    for (double X = 0; X <= Width + 8; X += 8) {
        // Keeps 70 per cent of the previous value, so neighbouring points stay close and the edge
        // looks like rock, not static. The weights add up to 1, so Noise stays within -1 and 1 as
        // long as the draws do.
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
    // One gradient in picture coordinates serves the whole group, so the puffs are shaded as a
    // single body. They are translucent, and where they overlap the cloud gets denser.
    QRadialGradient Shade(X, Y - 10 * Scale, 70 * Scale);
    Shade.setColorAt(0, QColor(255, 250, 245, Alpha));
    Shade.setColorAt(1, QColor(250, 215, 200, Alpha));
    P.setBrush(Shade);
    const double Puffs[][3] = {{-40, 0, 22}, {-15, -12, 28}, {15, -16, 30}, {42, -4, 22}, {0, 4, 26}, {28, 6, 18}};
    for (const auto& Puff : Puffs)
        P.drawEllipse(QPointF(X + Puff[0] * Scale, Y + Puff[1] * Scale), Puff[2] * Scale * 1.3, Puff[2] * Scale);
}

// Base is the ground line and the other measures scale with Height. The trunk reaches slightly
// below Base, and the tiers, drawn after it, hide most of it.
void Pine(QPainter& P, double X, double Base, double Height, QColor Colour)
{
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(70, 45, 30));
    P.drawRect(QRectF(X - Height * 0.035, Base - Height * 0.15, Height * 0.07, Height * 0.17));
    P.setBrush(Colour);
    for (int Tier = 0; Tier < 3; ++Tier) {
        // Tiers go from the top down, each wider and overlapping the one above. For a Height of
        // 100 they span 100 to 46, 78 to 24 and 56 to 2 above Base, with half widths of 18, 25 and
        // 32.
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

} // namespace

// Paints the landscape from back to front at 800 x 600: sky, sun, clouds, birds, mountains, lake,
// shores, trees and flowers. Horizon ties sky, mountains and water together, and Sun places both
// the glow and the glints. The glints, the trees and the flowers each have a generator with its
// own seed, and adding or removing a draw shifts the later ones from that generator.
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
    // Each row holds the middle, the height and the half span of a bird: the first reaches from
    // 291 to 309.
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
    // The outline goes one pixel below the horizon, so no strip of sky shows at the foot; the
    // water then covers that pixel.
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
        // Takes the 160 rows above the horizon, 212 to 371, and flips them top to bottom, so row
        // 371 lands at 372. It has to run after the mountains and before the shores and trees,
        // which would otherwise appear in the reflection.
        QImage Mirror = Image.copy(0, static_cast<int>(Horizon) - 160, W, 160).mirrored(false, true);
        P.setOpacity(0.35);
        P.drawImage(QPointF(0, Horizon), Mirror);
        // Opacity stays set on the painter, so without this the rest of the scene would be painted
        // at 35 per cent.
        P.setOpacity(1);
    }
    TRandom Glints(42);
    for (int I = 0; I < 70; ++I) {
        // Draws from 0 to 1 place the glints 4 to 154 below the horizon. The spread grows with
        // that distance from 16 to 91 on each side of the sun, and the alpha falls from 196 to 46,
        // so it never turns negative.
        const double Y = Horizon + 4 + Glints.Next() * 150;
        const double Spread = 14 + (Y - Horizon) * 0.5;
        const double X = Sun.x() + Glints.Between(-Spread, Spread);
        const double Length = 8 + Glints.Next() * (10 + (Y - Horizon) * 0.2);
        P.setPen(QPen(QColor(255, 236, 190, static_cast<int>(200 - (Y - Horizon))), 1.6, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(X - Length / 2, Y), QPointF(X + Length / 2, Y));
    }
    P.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Fainter ripples over the whole width, drawn from the same generator, so the number of glints
    // above also decides where these fall.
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
        // The ground line follows the slope of the left hill, and the height grows with it. Before
        // the random part the first pine stands at about 345 and is 36 tall, the last at about 470
        // and 99 tall.
        const double Base = 340 + X * 0.38 + Trees.Between(0, 40);
        const double Height = 34 + (Base - 340) * 0.5 + Trees.Between(-4, 8);
        const int Shade = static_cast<int>(Trees.Between(0, 25));
        Pine(P, X, Base, Height, QColor(28 + Shade, 62 + Shade, 40 + Shade / 2));
    }
    for (int I = 0; I < 7; ++I) {
        const double X = 600 + I * 30 + Trees.Between(-6, 6);
        // The right hill rises to the right, so the base climbs from 420 at x = 600 to 375 at x =
        // 780.
        const double Base = 420 - (X - 600) * 0.25 + Trees.Between(0, 16);
        Pine(P, X, Base, 30 + Trees.Between(0, 12), QColor(34, 70, 44));
    }
    // One large pine close by on the right.
    Pine(P, 720, 560, 170, QColor(26, 58, 34));

    // Flowers in the meadow, denser and larger in front.
    TRandom Flowers(11);
    const QColor Petals[] = {QColor(250, 240, 120), QColor(255, 255, 255), QColor(230, 90, 110), QColor(190, 140, 230)};
    for (int I = 0; I < 260; ++I) {
        // An exponent below 1 moves the draws towards the front: 0.5 becomes about 0.62 and lands
        // near y = 562 instead of 550. The radius grows from 0.8 at y = 500 to 3.3 at the bottom.
        const double Y = 500 + std::pow(Flowers.Next(), 0.7) * 100;
        const double X = Flowers.Next() * W;
        const double Radius = 0.8 + (Y - 500) / 40;
        // On this side the meadow's edge dips to about y = 530, so flowers higher up would float
        // on the water. A skipped flower has used two draws and not the third for its colour, so
        // changing this limit also rearranges the flowers after it.
        if (X > 660 && Y < 540)
            continue;
        // The remainder keeps the index inside the four colours even for a draw of exactly 1.
        P.setBrush(Petals[static_cast<int>(Flowers.Next() * 4) % 4]);
        P.drawEllipse(QPointF(X, Y), Radius, Radius);
    }
    P.end();
    return Image.convertToFormat(QImage::Format_RGB32);
}
