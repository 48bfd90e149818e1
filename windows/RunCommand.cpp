#include "windows/RunCommand.h"

#include "platform/Errors.h"
#include "platform/Messages.h"

#include <exception>

bool RunCommand(const std::function<void()>& Command)
{
    try {
        Command();
        return true;
    } catch (const TPlatformError& Error) {
        ShowErrorBox(Error.what());
    } catch (const std::exception& Error) {
        // Not one of ours (allocation failure and the like): the user still gets its text.
        ShowErrorBox(Error.what());
    }
    return false;
}
