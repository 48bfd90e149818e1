#pragma once
// What every windows test adds to its fixture base: a platform of its own whose dialogs answer from
// scripts, with a start folder of the test's own, today in 2024, every box captured and the program's
// own bitmap reader; and the three windows, made as start-up makes them.

#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPlatform.h"
#include "tests/support/TempDir.h"
#include "windows/CalendarUnit.h"
#include "windows/CalendarUnit2.h"
#include "windows/CalendarUnit3.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

// The scripted platform with the boxes captured as Qt strings and bitmaps read as the program reads them.
class TWindowsPlatform : public TScriptedPlatform
{
public:
    TWindowsPlatform(QStringList& ErrorSink, QStringList& NoticeSink) : ErrorBoxes(ErrorSink), NoticeBoxes(NoticeSink)
    {
    }

    void ErrorBox(const std::string& Caption, const std::string& Text) override
    {
        ErrorBoxes << QString::fromStdString(Caption + ": " + Text);
    }
    void Notice(const std::string& Caption, const std::string& Text) override
    {
        NoticeBoxes << QString::fromStdString(Caption + ": " + Text);
    }
    std::unique_ptr<TPicture> ReadBitmapFile(const std::string& Path) override { return ReadQtBitmap(Path); }
    void CheckBitmapFile(const std::string& Path) override { CheckQtBitmap(Path); }

private:
    QStringList& ErrorBoxes;
    QStringList& NoticeBoxes;
};

// The members are made in the order they stand and go in the reverse order: the platform is installed
// once the sinks it writes to exist, and the windows, made last by Start, go first. Tests reach the windows
// as the program does, as Form1, Form2 and Form3.
class TWindowsState
{
public:
    // Today is in 2024 throughout.
    static constexpr int Today = 2024;

    TWindowsState()
    {
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        Platform.Today = Today;
        Platform.Directory = Dir.Path().string();
    }

    // Creates the windows as start-up does: Form1 (running FormCreate), Form2, Form3.
    void Start()
    {
        Main = std::make_unique<TForm1>();
        Year = std::make_unique<TForm2>();
        Notice = std::make_unique<TForm3>();
    }

    // Calendar drawn on a fresh screen surface, to compare the window's with.
    static QImage FreshCalendar(const TCalendar& Calendar)
    {
        TQtImageCanvas Canvas(640, 385);
        DrawCalendar(Calendar, TDrawingMode::Screen, 640, 0, Canvas);
        return Canvas.FinishedImage().copy();
    }

    TTempDir Dir;
    // "Calendar: <text>" for each box shown.
    QStringList Errors;
    QStringList Notices;
    TWindowsPlatform Platform{Errors, Notices};
    TPlatformGuard Installed{Platform};
    // The platform's dialogs, scripted by the test before the windows make them.
    TScriptedOpenDialog* const OpenDialog = &Platform.HolidayFileDialog;
    TScriptedOpenDialog* const PictureDialog = Platform.PictureDialog;
    TScriptedPrinterSetupDialog* const SetupDialog = Platform.SetupDialog;

private:
    // The windows, which go before the platform they were made on: their dialogs are the platform's.
    std::unique_ptr<TForm1> Main;
    std::unique_ptr<TForm2> Year;
    std::unique_ptr<TForm3> Notice;
};
