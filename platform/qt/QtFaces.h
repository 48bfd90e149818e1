#pragma once
// The face to ask Qt for where the one a text was designed in may be missing. A family the font database
// lacks sends each font of it through the font configuration's search for a substitute, and a font given
// a family to fall back on has the configuration's whole list of fallbacks built for it as well; either
// costs more than making the font. A face that is installed is found in the database directly.

#include <QString>

// Designed when the font database has that family; else StandIn when it has that one; else an empty
// text (neither is installed, and the font configuration is left to pick a substitute). The families are
// read from the database once, on the first call, which needs the application object; later calls read
// nothing and may come from any thread.
QString InstalledFace(const QString& Designed, const QString& StandIn);
