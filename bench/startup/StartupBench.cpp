// The program's start-up as it runs in the program, ended once the first calendar is on screen.

#include "bench/startup/FirstPaint.h"
#include "windows/CalendarUnit.h"
#include "windows/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    SetUpApplication();
    TCalendarWindows Windows;
    new TQuitAfterFirstPaint(Form1->findChild<QWidget*>(QStringLiteral("PaintBox1")));
    return QApplication::exec();
}
