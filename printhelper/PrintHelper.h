#pragma once
// The print helper, yearcalendar-print: the program's printing in a process of its own (QtPrintProcess.h
// is the program's side). It takes one command at a time from its descriptor 3 and runs it plainly and
// synchronously: the set-up dialog over the main window, the page laid out on the printer's metrics
// (PrintCalendarPage) and handed to the print server, or the withdrawal of a job whose answer was lost.
// While a command runs and its event loop with it (the dialog's), it says so every HeartbeatMs; each
// piece of a page handed over says so too.
// A failure goes back as its cause and its text (TChannelMessage::Done).

#include "platform/Platform.h"
#include "platform/qt/PrintChannel.h"
#include "platform/qt/QtHandOver.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrinter.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

class TPrintHelper : public QObject
{
public:
    // Serves the program on Socket, from the application's event loop.
    explicit TPrintHelper(int Socket);

private:
    void Read();
    void Print(const TPrintRequest& Request, const QImage& Pixels);
    // Withdraws each of Jobs; tells the program of each one gone.
    void Withdraw(const QList<TLostJobFields>& Jobs);
    // Sends one message, waiting for room; the helper ends when the program is gone.
    void Say(TChannelMessage Kind, const QByteArray& Fields = {});

    int Socket;
    QSocketNotifier Notifier;
    QTimer Heartbeat;
    // The bitmap reader the page's picture check uses.
    TQtPlatform QtPlatform;
    TPlatformGuard Installed{QtPlatform};
    TQtPrinter Printer;
};
