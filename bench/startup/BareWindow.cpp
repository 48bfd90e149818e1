// The least any Qt program with a window pays to start: one borderless 648 x 770 window with one button,
// ended once the window has been painted for the first time.

#include "bench/startup/FirstPaint.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QWidget Window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    Window.setFixedSize(648, 770);
    (new QPushButton(QStringLiteral("Year"), &Window))->setGeometry(12, 388, 57, 25);
    new TQuitAfterFirstPaint(&Window);
    Window.show();
    return QApplication::exec();
}
