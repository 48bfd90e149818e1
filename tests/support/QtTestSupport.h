#pragma once
// Helpers for the QTest suites.

#include <QString>

// The folder test artefacts go to: $CALENDAR_ARTIFACTS when set, else the current folder.
QString ArtifactsDir();
