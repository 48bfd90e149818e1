#pragma once
// The program's start: the Qt platform behind the seams, and the three windows.

#include <memory>

class TForm1;
class TForm2;
class TForm3;

// The application's title "Calendar" (the taskbar entry's text and the error boxes' caption), its
// icon, no settings kept by Qt between runs (KeepNoQtSettings), and the Qt platform behind the seams.
// Runs once the application object exists.
void SetUpApplication();

// Points the seams at the Qt platform: error and notice boxes, the file, picture and printer set-up
// dialogs (each made on first use, over the main window), the printer object and the bitmap reader.
// The printer object and its set-up dialog come from the print support module, loaded when the first of
// them is made; the factories throw TPrinterError::SupportNotLoaded when it cannot be loaded.
// Today's date and the working directory keep their system defaults.
void InstallQtPlatform();

// The three windows: created in the order Form1 (whose FormCreate runs to its end before Form2
// exists), Form2, Form3, each hidden but the first; destroyed in the reverse order.
class TCalendarWindows
{
public:
    TCalendarWindows();
    ~TCalendarWindows();
    TCalendarWindows(const TCalendarWindows&) = delete;
    TCalendarWindows& operator=(const TCalendarWindows&) = delete;

private:
    std::unique_ptr<TForm1> Main;
    std::unique_ptr<TForm2> Year;
    std::unique_ptr<TForm3> Notice;
};
