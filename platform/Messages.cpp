/*
 * Forwards both kinds of message to the installed platform under the application's title.
 */
#include "platform/Messages.h"

#include "platform/Platform.h"

void ShowErrorBox(const std::string& Text)
{
    Platform().ErrorBox(ApplicationTitle, Text);
}

void ShowNotice(const std::string& Text)
{
    Platform().Notice(ApplicationTitle, Text);
}
