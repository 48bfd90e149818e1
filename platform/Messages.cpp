#include "platform/Messages.h"

#include <iostream>

void ShowErrorBox(const std::string& Text)
{
    if (ErrorBoxHandler)
        ErrorBoxHandler(ApplicationTitle, Text);
    else
        std::cerr << ApplicationTitle << ": " << Text << '\n';
}

void ShowNotice(const std::string& Text)
{
    if (NoticeHandler)
        NoticeHandler(ApplicationTitle, Text);
    else
        std::cerr << ApplicationTitle << ": " << Text << '\n';
}
