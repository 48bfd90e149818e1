#pragma once
// Everything the program takes from the world outside it, behind one object: today's date, the working
// folder, the message boxes, the dialogs, printing, the bitmap reader and the opening of text files.
// Exactly one platform is installed at a time, through TPlatformGuard: start-up installs the Qt platform
// for the life of the windows (windows/Startup.h), and each test fixture installs a scripted one
// (tests/support/ScriptedPlatform.h). The calendar itself is no part of it: the main window owns that.

#include <memory>
#include <string>

class TOpenDialog;
class TPicture;
class TTextFile;
struct TCalendar;

class TPlatform
{
public:
    TPlatform();
    virtual ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    // The year of today's local date.
    virtual int TodayYear() = 0;
    // The process's current working directory, a full path without a closing separator (but "/").
    virtual std::string CurrentDirectory() = 0;

    // An error box and an information notice captioned Caption; each returns once it is closed.
    virtual void ErrorBox(const std::string& Caption, const std::string& Text) = 0;
    virtual void Notice(const std::string& Caption, const std::string& Text) = 0;

    // The dialog that asks for a holiday file when the year's own is missing: the same object on every
    // call (made on the first), so that it offers the file last chosen again.
    virtual TOpenDialog& HolidayDialog() = 0;
    // A new picture dialog; the main window makes it once, when first needed.
    virtual std::unique_ptr<TOpenDialog> MakePictureDialog() = 0;

    // The Print command: the printer set-up dialog, then one page of Calendar with Picture on the printer
    // chosen (confirmed or not), PictureFile proved a readable bitmap first (PrintCalendarPage). A
    // platform may return before the page is handed over and show a later failure in the error box;
    // while that one is under way, a new Print throws TPrinterError::PrintingInProgress. Throws the
    // failures of the dialog and of the page (TPrinterError, TBitmapError) where it waits for them.
    virtual void Print(const TCalendar& Calendar, const std::string& PictureFile, const TPicture& Picture) = 0;

    // Reads the bitmap file at Path whole. Throws TBitmapError::CannotOpen(Path) when it cannot be opened
    // (or is no regular file), NotValid when it is no bitmap, StreamRead when it ends early.
    virtual std::unique_ptr<TPicture> ReadBitmapFile(const std::string& Path) = 0;
    // Whether the bitmap file at Path is one ReadBitmapFile reads: throws what ReadBitmapFile(Path) would
    // throw and keeps no picture. This one reads it with ReadBitmapFile; a platform whose reader can tell
    // without decoding the pixels does so.
    virtual void CheckBitmapFile(const std::string& Path);
    // The probe before a text file is opened: true when Path names a regular file that can be opened for
    // reading.
    virtual bool CanOpenForReading(const std::string& Path) = 0;
    // Opens the text file at Path for reading; throws TFileError worded by cause.
    virtual std::unique_ptr<TTextFile> OpenTextFile(const std::string& Path) = 0;
};

// The platform installed now. With none installed it is a programming error: the message "No platform
// is installed" goes to standard error and the program aborts, in every build.
TPlatform& Platform();

// Installs Installed for the guard's lifetime and then puts back the one it replaced (or none). Guards
// end in the reverse order of their making.
class TPlatformGuard
{
public:
    explicit TPlatformGuard(TPlatform& Installed);
    ~TPlatformGuard();
    TPlatformGuard(const TPlatformGuard&) = delete;
    TPlatformGuard& operator=(const TPlatformGuard&) = delete;

private:
    TPlatform* Previous;
    TPlatform* Own;
};
