#pragma once
// Asking the print server about a printer before anything on the window's thread does: Qt's printer and
// its print dialog ask the server on the thread they run on, where a silent server would hold the window
// for minutes. The question goes first on a thread and a connection of its own, and the window keeps
// taking input until it is answered.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class QEventLoop;

class TQtServerProbe
{
public:
    // Starts asking the server this thread's libcups is set to (cupsServer, ippPort, cupsEncryption, read
    // here) about Printer (a queue's name, "/instance" included), or about the system's default printer
    // when Printer is empty. The thread's waits are bounded by SpoolerAnswerBound of silence.
    explicit TQtServerProbe(const std::string& Printer);
    // Stops the question. A thread still busy (libcups' last steps after a given-up wait take some
    // seconds) is joined later, at the end of the program at the latest; the caller never waits for it.
    ~TQtServerProbe();
    TQtServerProbe(const TQtServerProbe&) = delete;
    TQtServerProbe& operator=(const TQtServerProbe&) = delete;

    // Runs the calling thread's events until the server has answered or the question was given up
    // (after SpoolerAnswerBound at the latest); true then. False when the application's event loops were told to end
    // first (the program is ending).
    bool Wait();
    // Once Wait returned true: empty when the server knows the printer, else the message naming what
    // failed (a TPrinterError text).
    std::string Error() const;
    // Once Wait returned true: whether the server answered that the printer asked about does not exist.
    bool PrinterGone() const;
    // Once Wait returned true: the printer asked about, or the default printer's name once the server
    // (or the user's own settings) named it.
    std::string Printer() const;

    struct TState;

private:
    std::shared_ptr<TState> State;
    std::unique_ptr<QEventLoop> Loop;
    std::string Asked;
    std::string TimedOut; // the message when the bound passed before the thread's answer
    std::thread Worker;
};
