// The kitten of the first-run samples.

#include "Scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Paints the scene from back to front on a fixed 800 x 600 canvas: wall, floor, rug, tail, body,
// paws, head, face and yarn. Coordinates are canvas pixels, and later shapes hide the joints of
// earlier ones, so moving a block changes what is covered. Pen and brush stay set from one block
// to the next, so each block has to set what it needs.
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
    // Alternate rows are shifted by 40, half the spacing. Y / 60 is an integer division: row 30
    // gives 0 and starts at 20, row 90 gives 1 and starts at 60.
    for (int Y = 30; Y < 420; Y += 60)
        for (int X = (Y / 60) % 2 * 40 + 20; X < W; X += 80)
            P.drawEllipse(QPointF(X, Y), 7, 7);
    QLinearGradient Floor(0, 420, 0, H);
    Floor.setColorAt(0, QColor(190, 140, 100));
    Floor.setColorAt(1, QColor(150, 100, 70));
    P.fillRect(QRectF(0, 420, W, H - 420), Floor);
    P.setPen(QPen(QColor(130, 90, 60), 2));
    // Each line leans 120 to the left on its way down, so the loop runs beyond the right edge. The
    // line from 880 at the wall reaches 760 at the bottom and still crosses the corner.
    for (int X = -200; X < W + 200; X += 90)
        P.drawLine(QPointF(X, 420), QPointF(X - 120, H));
    // A round rug under the kitten.
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(120, 170, 180));
    P.drawEllipse(QPointF(380, 520), 270, 62);
    P.setBrush(QColor(150, 200, 205));
    P.drawEllipse(QPointF(380, 520), 230, 48);
    // A faint black ellipse, the kitten's shadow on the rug.
    P.setBrush(QColor(0, 0, 0, 40));
    P.drawEllipse(QPointF(380, 512), 150, 26);

    const QColor Fur(240, 150, 60);
    const QColor FurLight(252, 200, 130);
    const QColor Stripe(200, 105, 40);
    const QColor Outline(110, 60, 30);
    P.setPen(QPen(Outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The tail curls round to the right.
    QPainterPath Tail;
    // The same curve is stroked three times. Outline at width 34 under fur at 26 leaves a border
    // of 4 on each side, as wide as the body's outline. The body is painted later and hides the
    // start of the tail.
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
        // Dash lengths are multiples of the pen width: 0.35 * 26 is a stripe of about 9 pixels and
        // 0.8 * 26 a gap of about 21. The flat cap matters, as round or square ends would lengthen
        // the stripes into the gaps.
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
    // Three stripes on each flank, 34 apart, each narrowing to a point towards the belly. The
    // paths are left open, and filling joins the last point to the first.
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
    // Two toe lines for each paw, 7 to either side of the paw centres at 345 and 425.
    for (const double X : {338.0, 352.0, 418.0, 432.0})
        P.drawLine(QPointF(X, 490), QPointF(X, 502));

    // The head, with ears.
    P.setPen(QPen(Outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Fur);
    // Side mirrors the shape about x = 385, the middle of the head: the tips land at 285 and 485.
    // The ears come before the head, whose ellipse covers their lower ends.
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
    // The pink parts come after the head, because their lower corners reach into its ellipse and
    // would otherwise be hidden.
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
        // A quadratic curve goes only halfway to its control point, so the mark ends at y = 171
        // and not at 190.
        Mark.quadTo(X, 190, X + 7, 152);
        Mark.closeSubpath();
        P.drawPath(Mark);
    }
    P.setBrush(FurLight);
    P.drawEllipse(QPointF(360, 295), 42, 32);
    P.drawEllipse(QPointF(410, 295), 42, 32);

    // Eyes: large and green, each with a pupil and two highlights.
    for (const int Side : {-1, 1}) {
        // Each eye is built in layers: white, iris, pupil, highlights. Iris and pupil move outward
        // with Side, by 2 and 3, while the highlights keep the same offsets in both eyes, as if
        // lit by one lamp.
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
    // Without this the mouth's arcs would be filled with the pink of the nose.
    P.setBrush(Qt::NoBrush);
    QPainterPath Mouth;
    Mouth.moveTo(385, 291);
    Mouth.lineTo(385, 302);
    // Starts a second piece, so no line is drawn from the stem to the left corner. The two arcs
    // meet at (385, 302), the stem's lower end.
    Mouth.moveTo(360, 300);
    Mouth.quadTo(372, 314, 385, 302);
    Mouth.quadTo(398, 314, 410, 300);
    P.drawPath(Mouth);
    P.setPen(QPen(QColor(90, 60, 40), 2, Qt::SolidLine, Qt::RoundCap));
    for (const int Side : {-1, 1}) {
        for (int I = 0; I < 3; ++I) {
            QPainterPath Whisker;
            // The whiskers start 8 apart and end 18 apart, so they fan out: the top one rises from
            // 290 to 276 and the bottom one falls from 306 to 312.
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
        // The threads are placed relative to Ball and follow it when it moves.
        Thread.moveTo(Ball + QPointF(-44, -20 + I * 12));
        Thread.quadTo(Ball + QPointF(0, -40 + I * 20), Ball + QPointF(44, -10 + I * 10));
        P.drawPath(Thread);
    }
    P.setPen(QPen(QColor(80, 130, 220), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath Strand;
    // The strand starts 50 from the centre, just inside the radius of 52, so no gap shows. The
    // later points are absolute, so moving the ball stretches the strand. The control points
    // around (450, 560) lie nearly in line with it, which keeps the join smooth.
    Strand.moveTo(Ball + QPointF(-40, 30));
    Strand.cubicTo(QPointF(560, 580), QPointF(500, 540), QPointF(450, 560));
    Strand.cubicTo(QPointF(400, 575), QPointF(330, 580), QPointF(260, 560));
    P.drawPath(Strand);
    // Painting ends before the image is converted.
    P.end();
    return Image.convertToFormat(QImage::Format_RGB32);
}
