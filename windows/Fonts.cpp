/*
 * Replaces only the font's family list, so size and style stay.
 */
#include "windows/Fonts.h"

#include <QWidget>

void UseFallbackFace(QWidget* Control, const QString& Fallback)
{
    QFont Font = Control->font();
    Font.setFamilies({Font.family(), Fallback});
    Control->setFont(Font);
}
