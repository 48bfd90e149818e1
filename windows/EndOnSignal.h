#pragma once
// The end of a session (logout, shutdown, kill) ends the program the way Exit does: SIGTERM, SIGHUP and
// SIGINT close the main window, every dialog's and message box's loop ends without its command going
// on to print, and the windows come down in order, so that a job under way is finished or withdrawn.

#include <QObject>

class QSocketNotifier;

class TEndOnSignal : public QObject
{
public:
    // Catches the three signals from now on; they are turned into an event of the window's thread.
    TEndOnSignal();
    // Gives the signals back what they did before.
    ~TEndOnSignal() override;
    TEndOnSignal(const TEndOnSignal&) = delete;
    TEndOnSignal& operator=(const TEndOnSignal&) = delete;

private:
    void End();
    QSocketNotifier* Notifier = nullptr;
    bool Installed = false;
};
