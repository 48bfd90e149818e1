/*
 * Carries out the platform's calls with Qt widgets, the C and C++ libraries and the project's own
 * readers. Message boxes look for an owner at each call, while file dialogs and printing take the
 * window DialogParent gives, which a derived class can override. The holiday dialog and the print
 * process are made on first use and then kept; picture dialogs and text files are made anew and
 * handed to the caller.
 */
#include "platform/qt/QtPlatform.h"

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtOpenDialog.h"
#include "platform/qt/QtPrintProcess.h"

#include <QApplication>
#include <QMessageBox>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {
// The box belongs to the window the user is working in: a modal one while it is shown, else the active one,
// else (the print helper's dialog was active) the main window.
QWidget* BoxOwner(QWidget* Main)
{
    if (QWidget* Modal = QApplication::activeModalWidget())
        return Modal;
    if (QWidget* Active = QApplication::activeWindow())
        return Active;
    return Main;
}
} // namespace

TQtPlatform::TQtPlatform() = default;

// Defined here, where TQtPrintProcess is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TQtPlatform::~TQtPlatform() = default;

int TQtPlatform::TodayYear()
{
    const std::time_t Now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm Local{};
    localtime_r(&Now, &Local);
    // tm_year counts from 1900, so 125 gives 2025; the year changes at local midnight, not at
    // UTC's.
    return Local.tm_year + 1900;
}

std::string TQtPlatform::CurrentDirectory()
{
    return std::filesystem::current_path().string();
}

void TQtPlatform::ErrorBox(const std::string& Caption, const std::string& Text)
{
    QMessageBox::critical(BoxOwner(DialogParent()), QString::fromStdString(Caption), QString::fromStdString(Text));
}

void TQtPlatform::Notice(const std::string& Caption, const std::string& Text)
{
    QMessageBox::information(BoxOwner(DialogParent()), QString::fromStdString(Caption), QString::fromStdString(Text));
}

TOpenDialog& TQtPlatform::HolidayDialog()
{
    // One object serves every call, so the file name and filter entry of the last confirmed run
    // are offered again.
    if (!Holidays)
        Holidays = std::make_unique<TQtOpenDialog>(DialogParent());
    return *Holidays;
}

std::unique_ptr<TOpenDialog> TQtPlatform::MakePictureDialog()
{
    return std::make_unique<TQtOpenDialog>(DialogParent());
}

void TQtPlatform::Print(const TCalendar& Calendar, const std::string& PictureFile, const TPicture& Picture)
{
    if (!Printing)
        Printing = std::make_unique<TQtPrintProcess>();
    Printing->Print(Calendar, PictureFile, QtPictureOf(Picture).Image(), DialogParent());
}

bool TQtPlatform::PrintUnderWay() const
{
    // Before the first Print there is no process object, and the answer is false without making
    // one.
    return Printing && Printing->Busy();
}

std::unique_ptr<TPicture> TQtPlatform::ReadBitmapFile(const std::string& Path)
{
    return ReadQtBitmap(Path);
}

void TQtPlatform::CheckBitmapFile(const std::string& Path)
{
    CheckQtBitmap(Path);
}

bool TQtPlatform::CanOpenForReading(const std::string& Path)
{
    return TRegularFile::CanOpenForReading(Path);
}

std::unique_ptr<TTextFile> TQtPlatform::OpenTextFile(const std::string& Path)
{
    return std::make_unique<TTextFile>(Path);
}

QWidget* TQtPlatform::DialogParent() const
{
    return nullptr;
}
