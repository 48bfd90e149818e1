#include "platform/qt/QtPlatform.h"

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtOpenDialog.h"
#include "platform/qt/QtPrinter.h"

#include <QApplication>
#include <QMessageBox>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace {
// The box belongs to the window the user is working in: a modal one while it is shown, else the active one.
QWidget* BoxOwner()
{
    if (QWidget* Modal = QApplication::activeModalWidget())
        return Modal;
    return QApplication::activeWindow();
}
} // namespace

TQtPlatform::TQtPlatform(TQtPrintSupport& (*PrintingSupport)()) : Printing(PrintingSupport) {}

// The printer goes first, while the rest of the platform (the print support it came from) is whole.
TQtPlatform::~TQtPlatform()
{
    DropPrinter();
}

int TQtPlatform::TodayYear()
{
    const std::time_t Now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm Local{};
    localtime_r(&Now, &Local);
    return Local.tm_year + 1900;
}

std::string TQtPlatform::CurrentDirectory()
{
    return std::filesystem::current_path().string();
}

void TQtPlatform::ErrorBox(const std::string& Caption, const std::string& Text)
{
    QMessageBox::critical(BoxOwner(), QString::fromStdString(Caption), QString::fromStdString(Text));
}

void TQtPlatform::Notice(const std::string& Caption, const std::string& Text)
{
    QMessageBox::information(BoxOwner(), QString::fromStdString(Caption), QString::fromStdString(Text));
}

TOpenDialog& TQtPlatform::HolidayDialog()
{
    if (!Holidays)
        Holidays = std::make_unique<TQtOpenDialog>(DialogParent());
    return *Holidays;
}

std::unique_ptr<TOpenDialog> TQtPlatform::MakePictureDialog()
{
    return std::make_unique<TQtOpenDialog>(DialogParent());
}

std::unique_ptr<TPrinterSetupDialog> TQtPlatform::MakePrinterSetupDialog(TPrinter& Printer)
{
    return Printing().MakeSetupDialog(QtPrinter(Printer), DialogParent());
}

std::unique_ptr<TPrinter> TQtPlatform::MakePrinter()
{
    std::unique_ptr<TQtPrinter> NewPrinter = Printing().MakePrinter(ShowErrorBox);
    Made = NewPrinter.get();
    return NewPrinter;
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

TQtPrinter& TQtPlatform::QtPrinter(TPrinter& Printer) const
{
    if (!Made || &Printer != Made)
        throw std::logic_error("The printer object was not made by the Qt platform");
    return *Made;
}

QWidget* TQtPlatform::DialogParent() const
{
    return nullptr;
}
