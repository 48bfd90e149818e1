#include "tests/support/QtTestSupport.h"

#include <QDir>

QString ArtifactsDir()
{
    QString Dir = qEnvironmentVariable("CALENDAR_ARTIFACTS");
    if (Dir.isEmpty())
        Dir = QDir::currentPath();
    QDir().mkpath(Dir);
    return Dir;
}
