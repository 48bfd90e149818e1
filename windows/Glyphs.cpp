#include "windows/Glyphs.h"

#include "platform/qt/QtReadyBitmap.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

namespace {

// The first of Count images in the strip at Path, its bottom-left colour made transparent; a null
// pixmap when Path cannot be read.
QPixmap FirstImage(const QString& Path, int Count)
{
    const QImage Strip = ReadyBitmap(Path);
    if (Strip.isNull() || Count < 1)
        return {};
    const int Width = Strip.width() / Count;
    QPixmap Glyph = QPixmap::fromImage(Strip.copy(0, 0, Width, Strip.height()));
    const QColor Transparent = Strip.pixelColor(0, Strip.height() - 1);
    Glyph.setMask(Glyph.createMaskFromColor(Transparent, Qt::MaskInColor));
    return Glyph;
}

// "glyph-year.bmp" -> "glyph-year@2x.bmp": the same glyph drawn at twice the size.
QString DoubleSizePath(const QString& Path)
{
    const qsizetype Dot = Path.lastIndexOf('.');
    return Dot < 0 ? Path + QStringLiteral("@2x") : Path.left(Dot) + QStringLiteral("@2x") + Path.mid(Dot);
}

} // namespace

QIcon GlyphIcon(const QString& Path, int Count)
{
    const QPixmap Glyph = FirstImage(Path, Count);
    if (Glyph.isNull())
        return {};
    QIcon Icon(Glyph);
    // On a screen with two device pixels to a logical one the button takes this rendering, which covers
    // the same logical size, instead of enlarging the small one.
    QPixmap Double = FirstImage(DoubleSizePath(Path), Count);
    if (Double.size() == 2 * Glyph.size()) {
        Double.setDevicePixelRatio(2.0);
        Icon.addPixmap(Double);
    }
    return Icon;
}

void SetGlyph(QPushButton* Button, const QString& Path, int Count)
{
    const QIcon Icon = GlyphIcon(Path, Count);
    if (Icon.isNull())
        return;
    Button->setIcon(Icon);
    const QSize Size = Icon.availableSizes().value(0, QSize(16, 16));
    Button->setIconSize(Size);
}
