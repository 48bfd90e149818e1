// Draws the program's own pictures and writes them as the files the program is built with:
// the default picture (a lake among hills at sunset), the button glyphs, the icon in several sizes, and
// the kitten of the first-run samples. Everything is drawn from shapes and pixel patterns with fixed
// seeds and no fonts, so the output is the same on every machine.
//
// Usage: MakeArt <art folder> <samples folder>

// ArtFiles writes the files; Scenes.h, ArtGlyphs.h and ArtIcon.h draw what goes into them.

#include "ArtFiles.h"
#include "ArtGlyphs.h"
#include "ArtIcon.h"
#include "Scenes.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>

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

    WriteReadyBmp32(In(Art, "default.bmp"), DefaultPicture());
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
