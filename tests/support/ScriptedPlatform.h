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
    // The dialogs the main window makes once each; the test scripts them through these pointers before
    // they are made. Making one twice is a test failure.
    TScriptedOpenDialog* PictureDialog;
    TScriptedPrinterSetupDialog* SetupDialog;
    // How often each was made, and the printer the set-up dialog was made for.
    int PictureDialogsMade = 0;
    int SetupDialogsMade = 0;
    TPrinter* SetUpPrinter = nullptr;

    // Each printer made is a TFakePrinter, or what PrinterMaker makes when it is set; the last
    // TFakePrinter made, and how many printers were made.
    TFakePrinter* LastPrinter = nullptr;
    int PrintersMade = 0;
    std::function<std::unique_ptr<TPrinter>()> PrinterMaker;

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
    std::unique_ptr<TPrinterSetupDialog> MakePrinterSetupDialog(TPrinter& Printer) override;
    std::unique_ptr<TPrinter> MakePrinter() override;
    std::unique_ptr<TPicture> ReadBitmapFile(const std::string& Path) override;
    bool CanOpenForReading(const std::string& Path) override;
    std::unique_ptr<TTextFile> OpenTextFile(const std::string& Path) override;

private:
    std::unique_ptr<TScriptedOpenDialog> NextPictureDialog;
    std::unique_ptr<TScriptedPrinterSetupDialog> NextSetupDialog;
};
