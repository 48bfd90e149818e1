#include "platform/qt/QtFaces.h"

#include <QFontDatabase>
#include <QStringList>

QString InstalledFace(const QString& Designed, const QString& StandIn)
{
    // The program adds no fonts of its own, so the families installed at the first call stay the ones.
    static const QStringList Installed = QFontDatabase::families();
    // The database matches family names whatever their case.
    if (Installed.contains(Designed, Qt::CaseInsensitive))
        return Designed;
    if (Installed.contains(StandIn, Qt::CaseInsensitive))
        return StandIn;
    return {};
}
