#include "windows/Startup.h"

#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/qt/QtOpenDialog.h"
#include "windows/CalendarUnit.h"
#include "windows/CalendarUnit2.h"
#include "windows/CalendarUnit3.h"

#include <QApplication>
#include <QIcon>

void SetUpApplication()
{
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/icon-32.png")));
    KeepNoQtSettings();
}

QWidget* TProgramPlatform::DialogParent() const
{
    return Form1;
}

TCalendarWindows::TCalendarWindows()
    : Main(std::make_unique<TForm1>()), Year(std::make_unique<TForm2>()), Notice(std::make_unique<TForm3>())
{
    // After a failed creation handler the main window is still hidden; the program shows it anyway.
    Main->show();
}

TCalendarWindows::~TCalendarWindows()
{
    Notice.reset();
    Year.reset();
    // The printer object is over Qt: left to the end of the program, it would outlive the application
    // object it needs.
    ResetPrinter();
    Main.reset();
}
