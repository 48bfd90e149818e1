#include "windows/Glyphs.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

QIcon GlyphIcon(const QString& Path, int Count)
{
    const QImage Strip(Path);
    if (Strip.isNull() || Count < 1)
        return {};
    const int Width = Strip.width() / Count;
    QPixmap Glyph = QPixmap::fromImage(Strip.copy(0, 0, Width, Strip.height()));
    const QColor Transparent = Strip.pixelColor(0, Strip.height() - 1);
    Glyph.setMask(Glyph.createMaskFromColor(Transparent, Qt::MaskInColor));
    return QIcon(Glyph);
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
