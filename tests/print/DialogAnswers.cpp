// What the tests' print helper adds to the program's: it answers its own set-up dialog, as a user would,
// from the file CALENDAR_TEST_DIALOG_ANSWERS names: its first line, "ok" or "cancel", optionally followed
// by the name of a printer to pick first, answers every showing; with no such file the dialog is
// confirmed. "wait" leaves the dialog open until the line says otherwise; while it is open a file of the
// same name with ".shown" added exists. The file is read anew while a dialog waits for its answer, so a
// test may change the answer between its Prints, whichever helper shows the dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace {

QString TheAnswer()
{
    const QString Path = qEnvironmentVariable("CALENDAR_TEST_DIALOG_ANSWERS");
    QFile File(Path);
    if (Path.isEmpty() || !File.open(QIODevice::ReadOnly))
        return "ok";
    return QString::fromUtf8(File.readLine()).trimmed();
}

// Answers Dialog; false when the answer is to wait.
bool Answer(QPrintDialog& Dialog)
{
    const QStringList Words = TheAnswer().split(' ', Qt::SkipEmptyParts);
    QFile Shown(qEnvironmentVariable("CALENDAR_TEST_DIALOG_ANSWERS") + ".shown");
    if (!Words.isEmpty() && Words[0] == "wait") {
        if (!Shown.exists() && Shown.open(QIODevice::WriteOnly))
            Shown.close();
        return false;
    }
    Shown.remove();
    if (Words.size() > 1)
        if (auto* Printers = Dialog.findChild<QComboBox*>("printers"))
            Printers->setCurrentIndex(Printers->findText(Words[1]));
    const bool Confirm = !Words.isEmpty() && Words[0] == "ok";
    for (auto* Buttons : Dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* Button = Buttons->button(Confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)) {
            Button->click();
            break;
        }
    return true;
}

void WatchForTheDialog()
{
    auto* Look = new QTimer(QCoreApplication::instance());
    static QPointer<QPrintDialog> Last;
    QObject::connect(Look, &QTimer::timeout, [] {
        auto* Dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible() || Dialog == Last)
            return;
        if (Answer(*Dialog))
            Last = Dialog;
    });
    Look->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForTheDialog)
