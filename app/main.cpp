// The program's start: its surroundings, the application object, its title, the three windows, the
// message loop.

#include "windows/EndOnSignal.h"
#include "windows/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program takes no command line: Qt is given the program's name alone.
    int ArgumentCount = argc > 0 ? 1 : 0;
    char* Arguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    // Before the application object, which reads them, and ended after it.
    const TSessionSurroundings Surroundings;
    QApplication Application(ArgumentCount, Arguments);
    SetUpApplication();
    // Logout and kill end the program as Exit does. Made before the windows and ended after them, so
    // that a signal during their end (a job being finished or withdrawn) lets that end run in full.
    const TEndOnSignal EndOnSignal;
    TCalendarWindows Windows;
    // Closing the main window, the only one visible outside a modal showing, ends the loop.
    return QApplication::exec();
}
