#pragma once
// The platform over Qt: message boxes over QMessageBox, the file dialogs over QFileDialog, the bitmap
// reader over Qt's image reader, today's date and the working folder from the C library, and printing in
// the print helper (QtPrintProcess.h).

#include "platform/Platform.h"

#include <memory>

class QWidget;
class TQtPrintProcess;

class TQtPlatform : public TPlatform
{
public:
    TQtPlatform();
    ~TQtPlatform() override;

    int TodayYear() override;
    std::string CurrentDirectory() override;
    void ErrorBox(const std::string& Caption, const std::string& Text) override;
    void Notice(const std::string& Caption, const std::string& Text) override;
    TOpenDialog& HolidayDialog() override;
    std::unique_ptr<TOpenDialog> MakePictureDialog() override;
    // Hands the command to the print helper (TQtPrintProcess::Print), started on the first Print, over the
    // dialogs' parent; returns before the page is handed over. Picture is a TQtPicture.
    void Print(const TCalendar& Calendar, const std::string& PictureFile, const TPicture& Picture) override;
    // While a Print command (or the withdrawal of a job it lost) is under way: a new Print is refused.
    bool PrintUnderWay() const;
    std::unique_ptr<TPicture> ReadBitmapFile(const std::string& Path) override;
    void CheckBitmapFile(const std::string& Path) override;
    bool CanOpenForReading(const std::string& Path) override;
    std::unique_ptr<TTextFile> OpenTextFile(const std::string& Path) override;

protected:
    // The window the dialogs are made over when they are made, the printer set-up dialog shows over, and the
    // error box belongs to when no other is active: none here; the program's platform gives its main window.
    virtual QWidget* DialogParent() const;

private:
    std::unique_ptr<TOpenDialog> Holidays;
    std::unique_ptr<TQtPrintProcess> Printing; // from the first Print on
};
