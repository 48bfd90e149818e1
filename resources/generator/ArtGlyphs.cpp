/*
 * Builds the button glyphs in memory, from character patterns, from loops over coordinates, or
 * from both. Patterns pass through FromPattern, which turns letters into palette colours and ends
 * the program on a malformed one. The tick and the cross then go through WithDisabled, which
 * appends a greyed copy on the right. Unpainted pixels hold Key, and Doubled works on any finished
 * image by comparing neighbouring pixels for exact equality.
 */
#include "ArtGlyphs.h"

#include "ArtFiles.h"

#include <QPainter>
#include <QString>

#include <cstring>
#include <vector>

namespace {

// A picture from rows of characters, one character a pixel.
QImage FromPattern(const std::vector<const char*>& Rows)
{
    // Case matters: 'r' is dark red and 'R' is bright red. Entries 5 and 13 have no letter of
    // their own, but Key equals entry 13, so a '.' also stays inside the palette.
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
            // Not reached, since Fail exits; it only gives this branch a value.
            return 0;
        }
    };
    // The first row sets the width, so Rows must not be empty.
    const int Width = static_cast<int>(std::strlen(Rows.front()));
    QImage Image(Width, static_cast<int>(Rows.size()), QImage::Format_RGB32);
    for (int Y = 0; Y < Image.height(); ++Y) {
        // Checked before the row is read, so the loop below cannot run past the end of a short
        // string. Rows are counted from 0 in the message.
        if (static_cast<int>(std::strlen(Rows[static_cast<std::size_t>(Y)])) != Width)
            Fail(QString("pattern row %1 has the wrong width").arg(Y));
        for (int X = 0; X < Width; ++X)
            Image.setPixel(X, Y, ColourOf(Rows[static_cast<std::size_t>(Y)][X]));
    }
    return Image;
}

// Two images of Size x Size side by side: the picture, and its disabled form in grey over a white
// shadow one pixel down and right.
QImage WithDisabled(const QImage& Normal)
{
    // The width is used for both directions, so Normal must be square.
    const int Size = Normal.width();
    QImage Image(2 * Size, Size, QImage::Format_RGB32);
    Image.fill(Key);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X)
            Image.setPixel(X, Y, Normal.pixel(X, Y));
    // Tells whether a pixel counts as ink: inside the picture, not background, and darker than 200
    // in grey. Silver at 192 still counts, while yellow and white do not. The bounds come first
    // because the shadow test asks for column or row -1.
    const auto Inked = [&](int X, int Y) {
        return X >= 0 && Y >= 0 && X < Size && Y < Size && Normal.pixel(X, Y) != Key && qGray(Normal.pixel(X, Y)) < 200;
    };
    for (int Y = 0; Y < Size; ++Y) {
        for (int X = 0; X < Size; ++X) {
            // Ink wins over shadow. A single inked pixel at (3, 3) becomes grey at (3, 3) and
            // white at (4, 4) in the right half; a shadow that would leave the square is dropped.
            if (Inked(X, Y))
                Image.setPixel(Size + X, Y, Palette16[8]);
            else if (Inked(X - 1, Y - 1))
                Image.setPixel(Size + X, Y, Palette16[15]);
        }
    }
    return Image;
}

} // namespace

// The bottom-left character of a pattern must stay '.', because the buttons take their transparent
// colour from that pixel.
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
    // The large sheet covers columns 2 to 13 and rows 0 to 15, the small one columns 4 to 11 and
    // rows 4 to 15. Both stand on the same bottom row and share the same middle, between columns 7
    // and 8.
    const int Left = Large ? 2 : 4;
    const int Top = Large ? 0 : 4;
    const int Right = Large ? 13 : 11;
    const int Bottom = 15;
    const int Fold = Large ? 4 : 3;
    for (int Y = Top; Y <= Bottom; ++Y) {
        for (int X = Left; X <= Right; ++X) {
            // Cuts the top right corner along a diagonal that moves right by one pixel a row. On
            // the small sheet the top row loses columns 9 to 11, the next row 10 and 11, and the
            // fourth row nothing.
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
    // Drawn last so that it lies over the shading. The 4 x 7 digit fills columns 6 to 9, which is
    // the middle of either sheet, and on the small one it ends at row 14, just above the bottom
    // edge.
    const char* const* Digit = Large ? Four : Six;
    const int DigitLeft = Large ? 6 : 6;
    const int DigitTop = Large ? 6 : 8;
    for (int Y = 0; Y < 7; ++Y)
        for (int X = 0; X < 4; ++X)
            if (Digit[Y][X] == 'X')
                Image.setPixel(DigitLeft + X, DigitTop + Y, qRgb(20, 60 + Y * 12, 200 - Y * 6));
    return Image;
}

QImage OkGlyph()
{
    // The pattern is 18 x 18, the square that WithDisabled needs. Both greens are dark enough to
    // count as ink, so the whole tick turns grey.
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
            // Down and Up are the distances from the two diagonals. The square runs from 3 to 14,
            // so the rising diagonal is where X + Y is 17. Pixels on a diagonal are bright red and
            // those one step beside it dark red: row 3 starts with red at 3 and dark red at 4.
            const int Down = std::abs(X - Y);
            const int Up = std::abs(X + Y - 17);
            if (Down <= 1 || Up <= 1)
                Cross.setPixel(X, Y, Down == 0 || Up == 0 ? Palette16[9] : Palette16[1]);
        }
    }
    return WithDisabled(Cross);
}

QImage Doubled(const QImage& Image)
{
    const int W = Image.width();
    const int H = Image.height();
    // Outside the image the nearest edge pixel answers, so a border pixel is its own missing
    // neighbour.
    const auto At = [&](int X, int Y) { return Image.pixel(std::clamp(X, 0, W - 1), std::clamp(Y, 0, H - 1)); };
    QImage Out(2 * W, 2 * H, QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y) {
        for (int X = 0; X < W; ++X) {
            const QRgb P = At(X, Y);
            const QRgb Up = At(X, Y - 1);
            const QRgb Right = At(X + 1, Y);
            const QRgb Left = At(X - 1, Y);
            const QRgb Down = At(X, Y + 1);
            // Take a background pixel with black to the left and above, and background to the
            // right and below: its top left quarter turns black and the other three stay. If a
            // third neighbour were black as well, no quarter would change, which keeps the ends of
            // thin lines from swelling. The tests need exact equality, so smoothly shaded areas
            // mostly pass through as plain blocks.
            Out.setPixel(2 * X, 2 * Y, Left == Up && Left != Down && Up != Right ? Up : P);
            Out.setPixel(2 * X + 1, 2 * Y, Up == Right && Up != Left && Right != Down ? Right : P);
            Out.setPixel(2 * X, 2 * Y + 1, Down == Left && Down != Right && Left != Up ? Left : P);
            Out.setPixel(2 * X + 1, 2 * Y + 1, Right == Down && Right != Up && Down != Left ? Down : P);
        }
    }
    return Out;
}
