#pragma once
// Puts every unit-level variable of the core, and every seam, back as it is before start-up, so that
// each test begins from the same state whatever ran before it.

void ResetCoreState();
