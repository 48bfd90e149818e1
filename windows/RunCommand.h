#pragma once
// The default error handler of every command: a failure that escapes a handler is shown in the error
// box and the rest of the handler is skipped; the program goes on with its state as far as it got.

#include <functional>

// Runs Command. A std::exception that escapes it (a TCalendarError, or another as a last resort, such as
// an allocation failure) is caught and its what() shown through ShowErrorBox, captioned with the
// application title. Returns true when Command ran to its end. A throw of anything that is no
// std::exception is a programming error and is not caught.
bool RunCommand(const std::function<void()>& Command);
