/*
 * Finds controls, walks the focus with real Tab presses, picks the artefact folder and classes
 * rendered pixels by comparing their channels.
 */
#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

QWidget* Control(QWidget* Form, const QString& Name)
{
    auto* Found = Form->findChild<QWidget*>(Name);
    Q_ASSERT_X(Found, "Control", qPrintable(Name));
    return Found;
}

QStringList TabWalk(int Steps)
{
    QStringList Visited;
    for (int Step = 0; Step < Steps; ++Step) {
        // A widget must hold the focus before and after each press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Visited << QApplication::focusWidget()->objectName();
    }
    return Visited;
}

QString ArtifactsDir()
{
    QString Dir = qEnvironmentVariable("CALENDAR_ARTIFACTS");
    if (Dir.isEmpty())
        Dir = QDir::currentPath();
    QDir().mkpath(Dir);
    return Dir;
}

THue HueOf(QRgb Pixel)
{
    const int R = qRed(Pixel);
    const int G = qGreen(Pixel);
    const int B = qBlue(Pixel);
    // The order matters: (200, 150, 150) would pass the maroon test too, but its minimum of 150
    // makes it White first. (160, 100, 100) goes on and is Maroon, as 160 exceeds 140.
    if (std::min({R, G, B}) >= 128)
        return THue::White;
    if (R > G + 40 && R > B + 40)
        return THue::Maroon;
    if (B > R + 40 && B > G + 40)
        return THue::Blue;
    if (std::abs(R - G) < 24 && std::abs(G - B) < 24)
        return THue::Black;
    return THue::Other;
}
