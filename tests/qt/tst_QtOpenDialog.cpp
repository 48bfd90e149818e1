/*
 * Tests TQtOpenDialog and its filter parsing on real temporary folders, using Qt's own widget
 * dialog so that its parts can be reached by findChild. The listing tests call Prepare on a
 * QFileDialog, show it without a modal loop and read the names from its file system model once the
 * folder is loaded. The Execute test queues a step that the modal dialog's event loop runs,
 * because Execute does not return until the dialog closes. The settings test comes last: it moves
 * the QSettings paths and calls KeepNoQtSettings, and the paths hold for the whole process.
 */
#include "platform/qt/QtOpenDialog.h"
#include "tests/support/QtCalendarTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// The shown text is in lower case and the pattern in upper case, so a test can tell which side of
// the bar a value came from.
const char* const HolidayFilter = "Text Files (hols*.txt)|HOLS*.TXT";
// Five entries; only the first holds several patterns, split by semicolons inside its half of the
// bar pair.
const char* const PictureFilter = "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|"
                                  "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

// A folder holding empty files of these names.
class TFolder
{
public:
    // Opening for writing is what creates each file; the QFile closes it again at the end of its
    // pass through the loop.
    explicit TFolder(const QStringList& Names)
    {
        for (const QString& Name : Names) {
            QFile File(Dir.filePath(Name));
            File.open(QIODevice::WriteOnly);
        }
    }
    // Resolves symbolic links, so that the path compares equal to the canonical paths taken from
    // the dialog even where the temporary folder is reached through a link.
    QString Path() const { return QFileInfo(Dir.path()).canonicalFilePath(); }
    std::string StdPath() const { return Path().toStdString(); }

private:
    // Deletes the folder and its files when destroyed, so a TFolder is declared before the dialog
    // that shows it and outlives it.
    QTemporaryDir Dir;
};

// The names the dialog's file view lists in Folder, once the model has read it.
QStringList Listed(QFileDialog& Dialog, const QString& Folder)
{
    auto* Model = Dialog.findChild<QFileSystemModel*>();
    if (!Model)
        return {};
    const QModelIndex Root = Model->index(Folder);
    QStringList Names;
    for (int Row = 0; Row < Model->rowCount(Root); ++Row)
        Names.append(Model->fileName(Model->index(Row, 0, Root)));
    // The sort is by character code, upper case before lower: "HOLS2026.TXT" comes before
    // "hols2025.txt". Expected lists must be written in that order.
    Names.sort();
    return Names;
}

// Runs Step on the modal file dialog once it is up: queued before Execute starts its showing.
void WhenDialogShows(std::function<void(QFileDialog&)> Step)
{
    // The timer fires in the first event loop to run, which is the dialog's own. Step is copied,
    // but what it captures by reference must live until Execute returns.
    QTimer::singleShot(0, qApp, [Step] {
        auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (Dialog)
            Step(*Dialog);
        else
            qWarning("no modal file dialog");
    });
}

} // namespace

class tst_QtOpenDialog : public TQtCalendarTest
{
    Q_OBJECT

private:
    // A dialog made as Execute makes it, shown without a modal loop, with Folder read.
    void ShowPrepared(const TQtOpenDialog& Calendar, QFileDialog& Dialog, const QString& Folder)
    {
        auto* Model = Dialog.findChild<QFileSystemModel*>();
        QVERIFY(Model);
        // The spy is attached before Prepare and show, so a load that either of them starts is not
        // missed.
        QSignalSpy Loaded(Model, &QFileSystemModel::directoryLoaded);
        Calendar.Prepare(Dialog);
        Dialog.show();
        auto Done = [&] {
            // The model reports each folder it reads, so the signal's path has to be matched
            // against Folder.
            for (const QList<QVariant>& Args : Loaded)
                if (QFileInfo(Args.at(0).toString()).canonicalFilePath() == Folder)
                    return true;
            return false;
        };
        // Looks before waiting, since the signal may already have come during show. A failure here
        // leaves only this helper, which is why callers test currentTestFailed before going on.
        while (!Done())
            QVERIFY(Loaded.wait(5000));
    }

    // Picks an entry in the file-type box as the user does, and waits for the list to be refiltered.
    void ChooseFilterEntry(QFileDialog& Dialog, int Steps)
    {
        auto* Types = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(Types);
        auto* Model = Dialog.findChild<QFileSystemModel*>();
        // The wait below needs a signal that arrives while it runs, so the relisting must come
        // from the event loop after the key presses.
        QSignalSpy Relisted(Model, &QAbstractItemModel::layoutChanged);
        // Each Down moves one entry: from the first picture entry, 1 step selects "Bitmaps
        // (*.bmp)".
        for (int Step = 0; Step < Steps; ++Step)
            QTest::keyClick(Types, Qt::Key_Down);
        QVERIFY(Relisted.wait(5000));
    }

private slots:
    void filtersKeepTheShownTextAndSplitThePatterns()
    {
        const QList<TQtNameFilter> Holiday = ParseNameFilters(HolidayFilter);
        // The sizes are compared first because a failed QCOMPARE returns, which keeps the indexing
        // below in range.
        QCOMPARE(Holiday.size(), 1);
        QCOMPARE(Holiday[0].Shown, QStringLiteral("Text Files (hols*.txt)"));
        QCOMPARE(Holiday[0].Patterns, QStringList{QStringLiteral("HOLS*.TXT")});

        const QList<TQtNameFilter> Picture = ParseNameFilters(PictureFilter);
        QCOMPARE(Picture.size(), 5);
        QCOMPARE(Picture[0].Shown, QStringLiteral("All (*.bmp;*.ico;*.emf;*.wmf)"));
        QCOMPARE(Picture[0].Patterns, (QStringList{"*.bmp", "*.ico", "*.emf", "*.wmf"}));
        QCOMPARE(Picture[4].Shown, QStringLiteral("Metafiles (*.wmf)"));
        QCOMPARE(Picture[4].Patterns, QStringList{QStringLiteral("*.wmf")});
        // QtNameFilters keeps the order of the entries, so index 2 is the third pair.
        QCOMPARE(QtNameFilters(PictureFilter).at(2), QStringLiteral("Icons (*.ico)"));
        // An empty filter gives no entries at all, not one blank entry.
        QVERIFY(QtNameFilters("").isEmpty());
    }

    void holidayDialogListsHolidayFilesOfEitherCase()
    {
        // Two names match in different case; "notes.txt" fails on its beginning and "hols2027.bmp"
        // on its extension.
        TFolder Folder({"hols2025.txt", "HOLS2026.TXT", "notes.txt", "hols2027.bmp"});
        TQtOpenDialog Calendar;
        Calendar.Filter = HolidayFilter;
        Calendar.InitialDir = Folder.StdPath();
        Calendar.Title = "hols2024.txt not found";
        QFileDialog Dialog;
        ShowPrepared(Calendar, Dialog, Folder.Path());
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(Dialog.windowTitle(), QStringLiteral("hols2024.txt not found"));
        QCOMPARE(Dialog.nameFilters(), QStringList{QStringLiteral("Text Files (hols*.txt)")});
        QCOMPARE(Dialog.selectedNameFilter(), QStringLiteral("Text Files (hols*.txt)"));
        // With a native dialog there would be no Qt model or child widgets for these tests to
        // inspect.
        QVERIFY(Dialog.testOption(QFileDialog::DontUseNativeDialog));
        // AnyFile lets the user accept a name that does not exist, which
        // executeReturnsTheNameAndOffersItAgain relies on.
        QCOMPARE(Dialog.fileMode(), QFileDialog::AnyFile);
        QVERIFY(Dialog.isSizeGripEnabled());
        QCOMPARE(QFileInfo(Dialog.directory().path()).canonicalFilePath(), Folder.Path());
        QCOMPARE(Listed(Dialog, Folder.Path()), (QStringList{"HOLS2026.TXT", "hols2025.txt"}));
    }

    void pictureDialogListsEachEntrysPatterns()
    {
        // One file for each pattern, an upper-case bitmap to show that case is ignored, and a text
        // file that must stay hidden.
        TFolder Folder({"kitten.bmp", "app.ico", "chart.emf", "clip.wmf", "notes.txt", "LOGO.BMP"});
        TQtOpenDialog Calendar;
        Calendar.Filter = PictureFilter;
        Calendar.Title = "Get Picture";
        Calendar.InitialDir = Folder.StdPath();
        QFileDialog Dialog;
        ShowPrepared(Calendar, Dialog, Folder.Path());
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(Dialog.nameFilters(), QtNameFilters(PictureFilter));
        QCOMPARE(Dialog.selectedNameFilter(), QStringLiteral("All (*.bmp;*.ico;*.emf;*.wmf)"));
        QCOMPARE(Listed(Dialog, Folder.Path()),
                 (QStringList{"LOGO.BMP", "app.ico", "chart.emf", "clip.wmf", "kitten.bmp"}));

        // Choosing another entry must narrow the list by that entry's own patterns, leaving the
        // two bitmaps.
        ChooseFilterEntry(Dialog, 1);
        QCOMPARE(Dialog.selectedNameFilter(), QStringLiteral("Bitmaps (*.bmp)"));
        QCOMPARE(Listed(Dialog, Folder.Path()), (QStringList{"LOGO.BMP", "kitten.bmp"}));
    }

    // A typed name of a missing file is returned; the next run offers it and the entry chosen with it,
    // and a cancelled run keeps the name.
    void executeReturnsTheNameAndOffersItAgain()
    {
        TFolder Folder({"app.ico"});
        TQtOpenDialog Calendar;
        Calendar.Filter = PictureFilter;
        Calendar.InitialDir = Folder.StdPath();
        const std::string Missing = Folder.StdPath() + "/missing.ico";

        QString FirstFilter;
        WhenDialogShows([&](QFileDialog& Dialog) {
            // Read before the key presses below change the selection.
            FirstFilter = Dialog.selectedNameFilter();
            auto* Types = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Rejecting makes Execute return false, so the test fails instead of waiting for input
            // that never comes.
            if (!Types || !Name) {
                Dialog.reject();
                return;
            }
            // Two presses go from entry 0 to entry 2, "Icons (*.ico)", which the second run is
            // expected to select.
            QTest::keyClick(Types, Qt::Key_Down);
            QTest::keyClick(Types, Qt::Key_Down);
            QTest::keyClicks(Name, QStringLiteral("missing.ico"));
            QTest::keyClick(Name, Qt::Key_Return);
        });
        QVERIFY(Calendar.Execute());
        QCOMPARE(FirstFilter, QStringLiteral("All (*.bmp;*.ico;*.emf;*.wmf)"));
        // Only "missing.ico" was typed; the result is the full path, with the initial folder in
        // front.
        QCOMPARE(Calendar.FileName, Missing);

        QString SecondFilter;
        QStringList Offered;
        WhenDialogShows([&](QFileDialog& Dialog) {
            SecondFilter = Dialog.selectedNameFilter();
            Offered = Dialog.selectedFiles();
            Dialog.reject();
        });
        // The same Calendar object runs again, since the name and the chosen entry are carried
        // over from its first run.
        QVERIFY(!Calendar.Execute());
        QCOMPARE(SecondFilter, QStringLiteral("Icons (*.ico)"));
        QCOMPARE(Offered, QStringList{QString::fromStdString(Missing)});
        QCOMPARE(Calendar.FileName, Missing);
    }

    // Qt's file dialog reads its history of folders and the view from the user's QtProject settings
    // when it is made and writes them back when it ends. Once KeepNoQtSettings has run it does neither.
    void keepsNoSettings()
    {
        QTemporaryDir UserSettings;
        QTemporaryDir SystemSettings;
        // setPath works per format and scope and affects only QSettings objects made later, so all
        // four are moved before the first one is constructed.
        for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(Format, QSettings::UserScope, UserSettings.path());
            QSettings::setPath(Format, QSettings::SystemScope, SystemSettings.path());
        }
        const TFolder Earlier({"other.bmp"});
        const QString Conf = UserSettings.filePath("QtProject.conf");
        {
            // The block ends the QSettings object, whose destructor writes the values to the file
            // before the dialog looks for them.
            QSettings Settings(QSettings::UserScope, QStringLiteral("QtProject"));
            Settings.beginGroup(QStringLiteral("FileDialog"));
            Settings.setValue("history", QStringList{QUrl::fromLocalFile(Earlier.Path()).toString()});
            Settings.setValue("lastVisited", QUrl::fromLocalFile(Earlier.Path()).toString());
            // Qt takes the history up only with the width of the side bar, which it always writes.
            Settings.setValue("sidebarWidth", 90);
        }
        // Without it the earlier run's folder comes back, and the dialog's end rewrites the file.
        {
            QFileDialog Dialog;
            TQtOpenDialog().Prepare(Dialog);
            // Proves that the seeded history is really read, without which the opposite check
            // further down would show nothing.
            QVERIFY2(Dialog.history().contains(Earlier.Path()),
                     qPrintable(Dialog.history().join(", ") + " / " + Dialog.directory().path()));
        }
        // Read only after the first dialog is gone, so that the copy includes what its end wrote.
        QFile Written(Conf);
        QVERIFY(Written.open(QIODevice::ReadOnly));
        const QByteArray Before = Written.readAll();
        Written.close();
        QVERIFY(Before.contains("sidebarWidth"));

        KeepNoQtSettings();
        {
            QFileDialog Dialog;
            TQtOpenDialog().Prepare(Dialog);
            QVERIFY2(!Dialog.history().contains(Earlier.Path()), qPrintable(Dialog.history().join(", ")));
            // Changes the folder so that this dialog has something new to save when it ends; the
            // file must still match byte for byte.
            Dialog.setDirectory(Earlier.Path());
        }
        QVERIFY(Written.open(QIODevice::ReadOnly));
        QCOMPARE(Written.readAll(), Before);
        // Hidden entries are listed too, so a stray dot file would also be noticed.
        QCOMPARE(QDir(UserSettings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"QtProject.conf"});
        QCOMPARE(QDir(SystemSettings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

// Makes a QApplication, which the widgets need.
QTEST_MAIN(tst_QtOpenDialog)
#include "tst_QtOpenDialog.moc"
