#pragma once
// The default error handler of every command: a failure that escapes a handler is shown in the error
// box and the rest of the handler is skipped; the program goes on with its state as far as it got.

#include <functional>

// Runs Command. A TPlatformError, or any other std::exception as a last resort, that escapes it is
// caught and its what() shown through ShowErrorBox (captioned with the application title). Returns
// true when Command ran to its end. No exception leaves this routine.
bool RunCommand(const std::function<void()>& Command);
