#pragma once
// The platform every test runs on: each answer comes from the test's script, each box shown and each
// file read is recorded. A fixture installs it through TPlatformGuard (the fixture bases in
// CalendarTest.h and QtCalendarTest.h do); a test that needs another answer overrides that member.

#include "platform/Errors.h"
#include "platform/Platform.h"
#include "tests/support/FakePrinter.h"
#include "tests/support/ScriptedDialogs.h"

#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

// A picture of 300 x 200 pixels that only tells its size.
class TFakePicture : public TPicture
{
public:
    int Width() const override { return 300; }
    int Height() const override { return 200; }
};

class TScriptedPlatform : public TPlatform
{
public:
    TScriptedPlatform();
    ~TScriptedPlatform() override;

    // Today's year, and the working directory.
    int Today = 2024;
    std::string Directory = "/";
    // Every box shown, as "Caption: Text", in order.
    std::vector<std::string> Errors;
    std::vector<std::string> Notices;

    // The holiday dialog, scripted by the test.
    TScriptedOpenDialog HolidayFileDialog;
    // The picture dialog the main window makes once, and the printer set-up dialog Print makes on its
    // first run; the test scripts them through these pointers before they are made. Making one twice is a
    // test failure.
    TScriptedOpenDialog* PictureDialog;
    TScriptedPrinterSetupDialog* SetupDialog;
    // How often each was made.
    int PictureDialogsMade = 0;
    int SetupDialogsMade = 0;

    // The printer Print prints on, made on its first run: a TFakePrinter, or what PrinterMaker makes when
    // it is set; the last TFakePrinter made, and how many printers were made.
    TFakePrinter* LastPrinter = nullptr;
    int PrintersMade = 0;
    std::function<std::unique_ptr<TPrinter>()> PrinterMaker;
    // That printer, made now if it is not yet.
    TPrinter& Printer();

    // The paths the bitmap reader was given, in order. It throws BitmapError when one is set, else gives
    // a TFakePicture.
    std::vector<std::string> BitmapsRead;
    std::optional<TBitmapError> BitmapError;

    // The paths of the text files opened, in order. With TextSource set, the file opened reads from it
    // instead of from Path.
    std::vector<std::string> TextFilesOpened;
    std::streambuf* TextSource = nullptr;

    int TodayYear() override;
    std::string CurrentDirectory() override;
    void ErrorBox(const std::string& Caption, const std::string& Text) override;
    void Notice(const std::string& Caption, const std::string& Text) override;
    TOpenDialog& HolidayDialog() override;
    std::unique_ptr<TOpenDialog> MakePictureDialog() override;
    // The command in this process, as the print helper runs it: the scripted set-up dialog, then the page
    // on Printer() whatever the dialog's answer (PrintCalendarPage). Failures propagate.
    void Print(const TCalendar& Calendar, const std::string& PictureFile, const TPicture& Picture) override;
    std::unique_ptr<TPicture> ReadBitmapFile(const std::string& Path) override;
    bool CanOpenForReading(const std::string& Path) override;
    std::unique_ptr<TTextFile> OpenTextFile(const std::string& Path) override;

private:
    std::unique_ptr<TScriptedOpenDialog> NextPictureDialog;
    std::unique_ptr<TScriptedPrinterSetupDialog> NextSetupDialog;
    std::unique_ptr<TScriptedPrinterSetupDialog> Setup;
    std::unique_ptr<TPrinter> PrintedOn;
};
