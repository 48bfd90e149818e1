#pragma once
// The state every windows test starts from: all unit-level variables as before start-up, the seams
// answered by scripts, a start folder of the test's own, and every box captured.

#include "calendar/HolidayList.h"
#include "calendar/HolidayLoader.h"
#include "calendar/YearGrid.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/PrintPage.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/System.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/CoreState.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "windows/CalendarUnit.h"
#include "windows/CalendarUnit2.h"
#include "windows/CalendarUnit3.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstring>
#include <memory>
#include <optional>

class TWindowsState
{
public:
    // Today is in 2024 throughout.
    static constexpr int Today = 2024;

    TWindowsState()
    {
        ResetCoreState();
        // The program's own reader, as start-up sets it.
        ReadBitmapFile = [](const std::string& Path) -> std::unique_ptr<TPicture> { return ReadQtBitmap(Path); };
        ResetPrinter();
        PrinterFactory = nullptr;
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;

        TodayYear = [] { return Today; };
        const std::string Folder = Dir.Path().string();
        CurrentDirectory = [Folder] { return Folder; };
        ErrorBoxHandler = [this](const std::string& Caption, const std::string& Text) {
            Errors << QString::fromStdString(Caption + ": " + Text);
        };
        NoticeHandler = [this](const std::string& Caption, const std::string& Text) {
            Notices << QString::fromStdString(Caption + ": " + Text);
        };
        // Each window makes its dialog once; the test scripts it through these pointers beforehand.
        OpenDialogFactory = [this] { return Take(NextOpenDialog); };
        PictureDialogFactory = [this] { return Take(NextPictureDialog); };
        PrinterSetupDialogFactory = [this]() -> std::unique_ptr<TPrinterSetupDialog> { return Take(NextSetupDialog); };
    }

    ~TWindowsState()
    {
        // The windows go first: they refer to the seams and the dialogs.
        Year.reset();
        Notice.reset();
        Main.reset();
        ResetPrinter();
        PrinterFactory = nullptr;
        ReadBitmapFile = nullptr;
        TodayYear = nullptr;
        CurrentDirectory = nullptr;
        ErrorBoxHandler = nullptr;
        NoticeHandler = nullptr;
        OpenDialogFactory = nullptr;
        PictureDialogFactory = nullptr;
        PrinterSetupDialogFactory = nullptr;
    }

    // Creates the windows as start-up does: Form1 (running FormCreate), Form2, Form3.
    void Start()
    {
        Main = std::make_unique<TForm1>();
        Year = std::make_unique<TForm2>();
        Notice = std::make_unique<TForm3>();
    }

    // The calendar of the present state drawn on a fresh surface, to compare the window's with.
    static QImage FreshCalendar()
    {
        TQtImageCanvas Canvas(640, 385);
        DrawCalendar(0, Canvas);
        return Canvas.Image().copy();
    }

    TTempDir Dir;
    TScriptedOpenDialog* OpenDialog = new TScriptedOpenDialog;
    TScriptedOpenDialog* PictureDialog = new TScriptedOpenDialog;
    TScriptedPrinterSetupDialog* SetupDialog = new TScriptedPrinterSetupDialog;
    // "Calendar: <text>" for each box shown.
    QStringList Errors;
    QStringList Notices;

    std::unique_ptr<TForm1> Main;
    std::unique_ptr<TForm2> Year;
    std::unique_ptr<TForm3> Notice;

private:
    template <class T> static std::unique_ptr<T> Take(std::unique_ptr<T>& Next)
    {
        Q_ASSERT_X(Next, "TWindowsState", "a dialog was made twice");
        return std::move(Next);
    }

    std::unique_ptr<TScriptedOpenDialog> NextOpenDialog{OpenDialog};
    std::unique_ptr<TScriptedOpenDialog> NextPictureDialog{PictureDialog};
    std::unique_ptr<TScriptedPrinterSetupDialog> NextSetupDialog{SetupDialog};
};
