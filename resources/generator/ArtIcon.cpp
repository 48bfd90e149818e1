/*
 * Draws the same calendar icon in two ways: as scalable antialiased shapes, and as filled
 * rectangles on a 32 x 32 grid. Both paint from back to front, so a later shape covers an earlier
 * one and the order of the calls matters. Both start from a transparent image and take their
 * colours from Palette16 by index. OnKey lays such an image on the key colour for formats without
 * transparency.
 */
#include "ArtIcon.h"

#include "ArtFiles.h"
#include "ArtGlyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage Icon(int Size)
{
    QImage Image(Size, Size, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    // Everything below is in 32nds of the icon's side: at Size 256 a unit is 8 pixels and the 0.7
    // line is 5.6 pixels wide.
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
    // The frame comes after sky, sun and hill, so its line covers their outer edges.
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

QImage Icon32Pixels()
{
    QImage Image(32, 32, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    // Both ends are included, so Fill(6, 12, 25, 18, 4) covers 20 x 7 pixels. The palette colours
    // are opaque, so each pixel ends up fully solid or fully clear.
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
    // Gives two corners of the sun back to the sky, which makes its top look round.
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
        // The top row has only the two middle columns, which rounds the ring. The silver stops at
        // row 7 and leaves row 8 as the lower outline.
        Fill(Left + 1, 2, Left + 2, 2, 0);
        Fill(Left + 1, 3, Left + 2, 7, 7);
    }
    return Image;
}

QImage OnKey(const QImage& Image)
{
    QImage Out(Image.size(), QImage::Format_RGB32);
    Out.fill(Key);
    // Clear pixels leave the key colour untouched. A half-transparent edge would blend with it, so
    // this suits Icon32Pixels() and not the antialiased drawing.
    QPainter P(&Out);
    P.drawImage(0, 0, Image);
    return Out;
}
