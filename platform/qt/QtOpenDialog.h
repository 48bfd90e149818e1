#pragma once
// The file-open dialog over QFileDialog (Qt's own widget dialog, the same on every desktop).

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

class TQtOpenDialog : public TOpenDialog
{
public:
    explicit TQtOpenDialog(QWidget* Parent = nullptr);
    bool Execute() override;

    // Sets Dialog up from Filter, InitialDir, Title and FileName, and from the filter entry chosen in
    // the last confirmed run, as Execute does before running it. Tests look at a dialog made this way.
    void Prepare(QFileDialog& Dialog) const;

private:
    QWidget* Parent;
    // The text of the filter entry chosen in the last confirmed run; selected again next time.
    QString LastNameFilter;
};

// One entry of a filter: the text the file-type box shows and the patterns it lists.
struct TQtNameFilter
{
    QString Shown;
    QStringList Patterns;
};

// Splits a filter in the platform form ("Text Files (hols*.txt)|HOLS*.TXT|...") into its entries; an
// entry's patterns ("a;b") become separate patterns.
QList<TQtNameFilter> ParseNameFilters(const std::string& Filter);

// Turns a filter in the platform form ("Text Files (hols*.txt)|HOLS*.TXT|...") into Qt name filters:
// the shown text kept, the patterns ("a;b") given to Qt in its own form, matched without regard to case.
// This is the list of shown texts; the dialog applies each entry's patterns itself.
QStringList QtNameFilters(const std::string& Filter);
