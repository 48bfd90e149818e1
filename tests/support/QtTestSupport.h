#pragma once
// Helpers for the QTest suites.

#include <QRgb>
#include <QString>

class QWidget;

// The control of Form named Name (its objectName); asserts that there is one.
QWidget* Control(QWidget* Form, const QString& Name);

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
