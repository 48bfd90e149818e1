#pragma once
// Printing as the program's window sees it: a helper program of ours (yearcalendar-print, beside the
// program or in its lib/yearcalendar/) runs the set-up dialog, lays out the page on the printer's metrics
// and hands it to the print server, so that nothing that can wait on a print server runs in the window's
// process. The window starts it on the first Print and keeps it for later ones, talks to it over a socket
// pair (PrintChannel.h) and bounds it by its lifetime: a helper that shows no sign of life for
// PrintSilenceBound is ended, and the error box names what did not answer.

#include "platform/qt/PrintChannel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

class QImage;
class QSocketNotifier;
class QWidget;
class TPrinterError;
struct TCalendar;

// The helper's files, in the order they are looked for: next to the executable in ProgramDir (the build
// tree), then the installed place relative to it. Only places fixed by where the program itself lies.
std::vector<std::string> PrintHelperCandidates(const std::string& ProgramDir);

class TQtPrintProcess : public QObject
{
public:
    TQtPrintProcess();
    // The program's end: a page still being handed over is finished while the helper shows life; an open
    // dialog closes without printing; a job whose answer was lost is withdrawn if its server answers within
    // ExitBound, else a line on standard error says it may stay queued. The helper is ended and its
    // temporary folder removed.
    ~TQtPrintProcess() override;
    TQtPrintProcess(const TQtPrintProcess&) = delete;
    TQtPrintProcess& operator=(const TQtPrintProcess&) = delete;

    // Starts one Print command in the helper (started now if none runs) and returns: the dialog over
    // Window, then the page of Calendar with Picture, PictureFile checked first. A failure after the return
    // goes to the error box. Throws TPrinterError::PrintingInProgress while the last command is under way,
    // SupportNotLoaded when the helper cannot be started, HelperEnded when the one running is gone before it
    // takes the command.
    void Print(const TCalendar& Calendar, const std::string& PictureFile, const QImage& Picture, QWidget* Window);
    // While a command (or a withdrawal) is under way.
    bool Busy() const { return State != TState::Idle; }

protected:
    // Holds back the user's input to the main window while the helper's dialog is open over it.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum class TState
    {
        Idle,
        Printing,
        Withdrawing,
    };
    void Start();
    // Ends the helper (killed if it still runs) and removes its folder; returns how it ended.
    std::string Stop();
    void Read();
    // Takes one message from the helper.
    void Take(TChannelMessage Kind, const QByteArray& Bytes);
    void Silent();
    void AskWithdrawal();
    void Fail(const TPrinterError& Failure);
    void BlockInput(bool Block);

    pid_t Pid = 0;
    int Socket = -1;
    QSocketNotifier* Notifier = nullptr;
    std::string Folder; // the helper's temporary folder, removed with it
    TState State = TState::Idle;
    QTimer Bound;         // runs while the helper has a command: its silence
    QTimer WithdrawAgain; // asks again for a withdrawal the server did not answer
    QPointer<QWidget> Window;
    bool InputBlocked = false;
    bool Ending = false; // in the destructor: no boxes are shown
    // What the helper said: the server and the printer as messages name them, and the printer chosen.
    QString Server;
    QString Printer;
    QString Chosen;
    // The jobs whose answer was lost, each until it is withdrawn; the last one is the page under way
    // from its Sent to its Released.
    QList<TLostJobFields> Lost;
};
