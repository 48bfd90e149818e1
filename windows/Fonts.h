#pragma once
// The forms name the faces they were designed with; where the system lacks one, a face of similar
// widths stands in rather than whatever the font configuration picks (a cursive, say).

#include <QFont>

class QWidget;

// Control's own font in its designed family where that is installed, else in Fallback where that is;
// else the designed family with Fallback behind it, for the font configuration to choose.
void UseFallbackFace(QWidget* Control, const QString& Fallback = QStringLiteral("Liberation Sans"));
