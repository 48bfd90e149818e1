#include "windows/EndOnSignal.h"

#include "windows/CalendarUnit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Caught[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may do nothing but write: the rest happens on the window's thread.
int Pipe[2] = {-1, -1};
// What each signal did before, given back at the end.
struct sigaction Before[std::size(Caught)];

extern "C" void Note(int)
{
    const int Saved = errno;
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = ::write(Pipe[1], &Byte, 1);
    errno = Saved;
}

} // namespace

TEndOnSignal::TEndOnSignal()
{
    if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, &TEndOnSignal::End);
    struct sigaction Action
    {
    };
    Action.sa_handler = Note;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (std::size_t I = 0; I < std::size(Caught); ++I)
        ::sigaction(Caught[I], &Action, &Before[I]);
    Installed = true;
}

TEndOnSignal::~TEndOnSignal()
{
    if (Installed) {
        for (std::size_t I = 0; I < std::size(Caught); ++I)
            ::sigaction(Caught[I], &Before[I], nullptr);
    }
    delete Notifier;
    for (int& End : Pipe) {
        if (End >= 0)
            ::close(End);
        End = -1;
    }
}

void TEndOnSignal::End()
{
    char Bytes[16];
    while (::read(Pipe[0], Bytes, sizeof Bytes) > 0) {
    }
    // As Exit: the main window closes. A dialog open over it ends too, and the command that showed it
    // sees the window closed and stops there (the Print command then prints nothing).
    if (Form1)
        Form1->close();
    QCoreApplication::exit(0);
}
