#pragma once
// The platform over Qt: message boxes over QMessageBox, the file dialogs over QFileDialog, the bitmap
// reader over Qt's image reader, today's date and the working folder from the C library, and the printer
// object with its set-up dialog from the print support (QtPrintSupport.h).

#include "platform/Platform.h"
#include "platform/qt/QtPrintSupport.h"

#include <memory>

class QWidget;
class TQtPrinter;

class TQtPlatform : public TPlatform
{
public:
    // Printing gives the print support on its first use: LoadedPrintSupport (the plugin, loaded then) in
    // the program, LinkedPrintSupport where the printing is linked in. A failure to give it propagates
    // from MakePrinter and MakePrinterSetupDialog, and the next call tries again.
    explicit TQtPlatform(TQtPrintSupport& (*Printing)() = LoadedPrintSupport);
    ~TQtPlatform() override;

    int TodayYear() override;
    std::string CurrentDirectory() override;
    void ErrorBox(const std::string& Caption, const std::string& Text) override;
    void Notice(const std::string& Caption, const std::string& Text) override;
    TOpenDialog& HolidayDialog() override;
    std::unique_ptr<TOpenDialog> MakePictureDialog() override;
    std::unique_ptr<TPrinterSetupDialog> MakePrinterSetupDialog(TPrinter& Printer) override;
    std::unique_ptr<TPrinter> MakePrinter() override;
    std::unique_ptr<TPicture> ReadBitmapFile(const std::string& Path) override;
    void CheckBitmapFile(const std::string& Path) override;
    bool CanOpenForReading(const std::string& Path) override;
    std::unique_ptr<TTextFile> OpenTextFile(const std::string& Path) override;

    // Printer as the Qt printer object it is: the one this platform made last (MakePrinter), which is
    // the one its printer slot holds (TPlatform::Printer). Throws std::logic_error for any other printer
    // object. The slot owns the printer object and drops it before the platform ends (the destructor
    // calls DropPrinter); each new one is made here, so the one remembered is never one the slot has
    // dropped while it still holds another.
    TQtPrinter& QtPrinter(TPrinter& Printer) const;

protected:
    // The window the dialogs are made over when they are made: none here; the program's platform gives
    // its main window.
    virtual QWidget* DialogParent() const;

private:
    TQtPrintSupport& (*Printing)();
    std::unique_ptr<TOpenDialog> Holidays;
    TQtPrinter* Made = nullptr; // not owned: see QtPrinter
};
