#include "windows/Fonts.h"

#include "platform/qt/QtFaces.h"

#include <QWidget>

void UseFallbackFace(QWidget* Control, const QString& Fallback)
{
    QFont Font = Control->font();
    // The installed face alone, found directly; only when neither is installed does the font
    // configuration pick, with Fallback first in its list.
    const QString Face = InstalledFace(Font.family(), Fallback);
    if (Face.isEmpty())
        Font.setFamilies({Font.family(), Fallback});
    else
        Font.setFamilies({Face});
    Control->setFont(Font);
}
