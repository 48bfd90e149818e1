// The program's start: the application object, its title, the three windows, the message loop.

#include "windows/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program takes no command line: Qt is given the program's name alone.
    int ArgumentCount = argc > 0 ? 1 : 0;
    char* Arguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication Application(ArgumentCount, Arguments);
    SetUpApplication();
    TCalendarWindows Windows;
    // Closing the main window, the only one visible outside a modal showing, ends the loop.
    return QApplication::exec();
}
