#pragma once
// The file-open dialog over QFileDialog (Qt's own widget dialog, the same on every desktop).

#include "platform/Dialogs.h"

#include <QStringList>

class QWidget;

class TQtOpenDialog : public TOpenDialog
{
public:
    explicit TQtOpenDialog(QWidget* Parent = nullptr);
    bool Execute() override;

private:
    QWidget* Parent;
};

// Turns a filter in the platform form ("Text Files (hols*.txt)|HOLS*.TXT|...") into Qt name filters:
// the shown text kept, the patterns ("a;b") given to Qt in its own form, matched without regard to case.
QStringList QtNameFilters(const std::string& Filter);
