#include "platform/qt/QtOpenDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPointer>
#include <QSettings>

namespace {

QString FromPath(const std::string& Path)
{
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

std::string ToPath(const QString& Path)
{
    return QFile::encodeName(Path).toStdString();
}

// Qt reads an entry's patterns from the parentheses of its shown text, split at spaces, so the shown
// "All (*.bmp;*.ico;*.emf;*.wmf)" would list nothing. After Qt has set its patterns for the entry in
// the file-type box, the entry's own patterns replace them on the dialog's file model.
void ApplyPatterns(QFileDialog& Dialog, const QList<TQtNameFilter>& Filters)
{
    auto* Model = Dialog.findChild<QFileSystemModel*>();
    if (!Model)
        return;
    const QString Selected = Dialog.selectedNameFilter();
    for (const TQtNameFilter& Entry : Filters) {
        if (Entry.Shown.simplified() == Selected.simplified()) {
            Model->setNameFilters(Entry.Patterns);
            return;
        }
    }
}

} // namespace

QList<TQtNameFilter> ParseNameFilters(const std::string& Filter)
{
    QList<TQtNameFilter> Entries;
    if (Filter.empty())
        return Entries;
    const QStringList Parts = QString::fromStdString(Filter).split(u'|');
    for (qsizetype Index = 0; Index < Parts.size(); Index += 2) {
        TQtNameFilter Entry;
        Entry.Shown = Parts[Index];
        // An entry without patterns lists everything.
        const QString Patterns = Index + 1 < Parts.size() ? Parts[Index + 1] : QStringLiteral("*");
        for (const QString& Pattern : Patterns.split(u';', Qt::SkipEmptyParts)) {
            const QString Trimmed = Pattern.trimmed();
            if (!Trimmed.isEmpty())
                Entry.Patterns.append(Trimmed);
        }
        if (Entry.Patterns.isEmpty())
            Entry.Patterns.append(QStringLiteral("*"));
        Entries.append(Entry);
    }
    return Entries;
}

QStringList QtNameFilters(const std::string& Filter)
{
    QStringList Shown;
    for (const TQtNameFilter& Entry : ParseNameFilters(Filter))
        Shown.append(Entry.Shown);
    return Shown;
}

TQtOpenDialog::TQtOpenDialog(QWidget* ParentWidget) : Parent(ParentWidget) {}

void TQtOpenDialog::Prepare(QFileDialog& Dialog) const
{
    // First, so that every later setting goes to Qt's own widgets.
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!Title.empty())
        Dialog.setWindowTitle(QString::fromStdString(Title));
    // One file, which need not exist: a typed name is returned and fails only when it is opened.
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setSizeGripEnabled(true);
    Dialog.setFilter(Dialog.filter() & ~QDir::CaseSensitive);

    const QList<TQtNameFilter> Filters = ParseNameFilters(Filter);
    const QStringList Shown = QtNameFilters(Filter);
    if (!Shown.isEmpty()) {
        Dialog.setNameFilters(Shown);
        if (!LastNameFilter.isEmpty() && Shown.contains(LastNameFilter))
            Dialog.selectNameFilter(LastNameFilter);
    }
    if (!InitialDir.empty())
        Dialog.setDirectory(FromPath(InitialDir));
    // The name last returned is offered again; a full path also opens its folder.
    if (!FileName.empty())
        Dialog.selectFile(FromPath(FileName));

    // filterSelected follows Qt's own handling of a choice in the file-type box.
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
                     [&Dialog, Filters] { ApplyPatterns(Dialog, Filters); });
    ApplyPatterns(Dialog, Filters);
}

bool TQtOpenDialog::Execute()
{
    const QPointer<QWidget> Owner = QApplication::activeWindow();
    bool Confirmed = false;
    {
        QFileDialog Dialog(Parent);
        Prepare(Dialog);
        const QStringList Chosen = Dialog.exec() == QDialog::Accepted ? Dialog.selectedFiles() : QStringList();
        if (!Chosen.isEmpty()) {
            FileName = ToPath(QFileInfo(Chosen.first()).absoluteFilePath());
            LastNameFilter = Dialog.selectedNameFilter();
            Confirmed = true;
        }
    }
    // The window that was active gets the activation back once the dialog's window is gone, as a window
    // manager would give it; without one the keyboard focus, and a screen reader's, would be nowhere.
    if (Owner && Owner->isVisible()) {
        Owner->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return Confirmed;
}

void KeepNoQtSettings()
{
    // A path below a device that is no folder: opening a file there fails, and so does making the
    // folder, even for root.
    const QString Nowhere = QStringLiteral("/dev/null/calendar-keeps-no-settings");
    for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope Scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(Format, Scope, Nowhere);
}
