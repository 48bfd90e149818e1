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

// Qt's widget file dialog keeps its history, last folder and view in the user's "QtProject" settings:
// it writes them when a dialog object ends and reads them back when the next one is made, in this run
// or a later one. The program keeps nothing from one run to the next, so this points Qt's settings of
// every format and scope at a folder that cannot exist (one below /dev/null, a device), where no file
// can be read or made. Within a run the dialog still opens where the last one was left, as Qt keeps that
// in memory too. Runs at start-up, before anything of Qt has read settings.
void KeepNoQtSettings();
