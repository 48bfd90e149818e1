#pragma once
// Puts every unit-level variable of the core, and the printer object, back as it is before start-up, so
// that each test begins from the same state whatever ran before it. The fixture bases (CalendarTest.h,
// QtCalendarTest.h) run it; the platform is theirs to install.

void ResetCoreState();
