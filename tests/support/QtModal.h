#pragma once
// Driving our own modal windows from a test. A modal showing blocks in its own event loop, so the test
// queues what it wants to do before the showing begins.

#include <functional>

class QWidget;

// Queues Action to run once the next modal window has been shown: visible, active, and with the focus
// inside it. Call it just before the click or call that shows the window. Action gets the window and
// drives it with real key and mouse events. When no modal window comes up within five seconds, a test
// failure is recorded and Action does not run.
void WhenModalShown(std::function<void(QWidget* Modal)> Action);
