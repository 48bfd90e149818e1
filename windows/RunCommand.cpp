#include "windows/RunCommand.h"

#include "platform/Messages.h"

#include <exception>

bool RunCommand(const std::function<void()>& Command)
{
    try {
        Command();
        return true;
    } catch (const std::exception& Error) {
        // Ours (TCalendarError) carry the text the user sees; any other still gives its own.
        ShowErrorBox(Error.what());
    }
    return false;
}
