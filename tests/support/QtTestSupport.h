#pragma once
// Helpers for the QTest suites.

#include <QRgb>
#include <QString>
#include <QStringList>

class QWidget;

// The control of Form named Name (its objectName); asserts that there is one.
QWidget* Control(QWidget* Form, const QString& Name);

// The objectNames of the controls the focus lands on at each of Steps presses of Tab, pressed on
// whichever control has the focus.
QStringList TabWalk(int Steps);

// The folder test artefacts go to: $CALENDAR_ARTIFACTS when set, else the current folder.
QString ArtifactsDir();

// The colours the calendar is drawn in, told apart on a rendering. Glyph edges are anti-aliased towards
// white: a pixel whose darkest channel is still light is an edge too faint to class (blended with white,
// maroon turns greyish pink before it fades) and counts as white; a stronger pixel is classed by which
// channel stands out.
enum class THue
{
    White,
    Maroon,
    Blue,
    Black,
    Other,
};

THue HueOf(QRgb Pixel);
