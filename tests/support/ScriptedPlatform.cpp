/*
 * Stands in for the platform in tests: it answers from values the test sets and records the
 * messages, file paths and object creations asked of it. Dialogs are prepared in the constructor
 * and handed over on demand, while the printer is made at first use and then kept. Text files are
 * real unless the test supplies a source.
 */
#include "tests/support/ScriptedPlatform.h"

#include "drawing/PrintPage.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace {
// Moving out leaves Next null, which is how a second call is noticed; that call records a failure
// and returns null.
template <class T> std::unique_ptr<T> Take(std::unique_ptr<T>& Next, const char* Name)
{
    if (!Next)
        ADD_FAILURE() << "the " << Name << " was made twice";
    return std::move(Next);
}
} // namespace

TScriptedPlatform::TScriptedPlatform()
    : NextPictureDialog(std::make_unique<TScriptedOpenDialog>()),
      NextSetupDialog(std::make_unique<TScriptedPrinterSetupDialog>())
{
    // Kept before ownership moves on, so that a test can still reach the dialogs; each pointer is
    // good only while the dialog's owner keeps it.
    PictureDialog = NextPictureDialog.get();
    SetupDialog = NextSetupDialog.get();
}

TScriptedPlatform::~TScriptedPlatform() = default;

int TScriptedPlatform::TodayYear()
{
    return Today;
}

std::string TScriptedPlatform::CurrentDirectory()
{
    return Directory;
}

void TScriptedPlatform::ErrorBox(const std::string& Caption, const std::string& Text)
{
    Errors.push_back(Caption + ": " + Text);
}

void TScriptedPlatform::Notice(const std::string& Caption, const std::string& Text)
{
    Notices.push_back(Caption + ": " + Text);
}

TOpenDialog& TScriptedPlatform::HolidayDialog()
{
    return HolidayFileDialog;
}

std::unique_ptr<TOpenDialog> TScriptedPlatform::MakePictureDialog()
{
    ++PictureDialogsMade;
    return Take(NextPictureDialog, "picture dialog");
}

TPrinter& TScriptedPlatform::Printer()
{
    // A printer from PrinterMaker leaves LastPrinter untouched.
    if (!PrintedOn) {
        ++PrintersMade;
        if (PrinterMaker) {
            PrintedOn = PrinterMaker();
        } else {
            auto Made = std::make_unique<TFakePrinter>();
            LastPrinter = Made.get();
            PrintedOn = std::move(Made);
        }
    }
    return *PrintedOn;
}

void TScriptedPlatform::Print(const TCalendar& Calendar, const std::string& PictureFile, const TPicture& Picture)
{
    if (!Setup) {
        ++SetupDialogsMade;
        Setup = Take(NextSetupDialog, "printer set-up dialog");
    }
    TPrinter& Target = Printer();
    // The answer is not looked at, so the page is printed after a cancel too.
    Setup->Execute();
    PrintCalendarPage(Calendar, PictureFile, Target, Picture);
}

std::unique_ptr<TPicture> TScriptedPlatform::ReadBitmapFile(const std::string& Path)
{
    // Recorded before the throw, so failed reads are listed as well. BitmapError stays set and
    // fails later reads too.
    BitmapsRead.push_back(Path);
    if (BitmapError)
        throw *BitmapError;
    return std::make_unique<TFakePicture>();
}

bool TScriptedPlatform::CanOpenForReading(const std::string& Path)
{
    return TRegularFile::CanOpenForReading(Path);
}

std::unique_ptr<TTextFile> TScriptedPlatform::OpenTextFile(const std::string& Path)
{
    TextFilesOpened.push_back(Path);
    if (TextSource)
        return std::make_unique<TTextFile>(*TextSource);
    return std::make_unique<TTextFile>(Path);
}
