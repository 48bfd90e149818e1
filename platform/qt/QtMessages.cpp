#include "platform/qt/QtMessages.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// The box belongs to the window the user is working in: a modal one while it is shown, else the active one.
QWidget* BoxOwner()
{
    if (QWidget* Modal = QApplication::activeModalWidget())
        return Modal;
    return QApplication::activeWindow();
}
} // namespace

void InstallQtMessageBoxes()
{
    ErrorBoxHandler = [](const std::string& Caption, const std::string& Text) {
        QMessageBox::critical(BoxOwner(), QString::fromStdString(Caption), QString::fromStdString(Text));
    };
    NoticeHandler = [](const std::string& Caption, const std::string& Text) {
        QMessageBox::information(BoxOwner(), QString::fromStdString(Caption), QString::fromStdString(Text));
    };
}
