// The print helper's start: it serves the program that started it, on its descriptor 3, and ends with it.

#include "printhelper/PrintHelper.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The program ends it whenever it ends, a crash included; a program that ended before this was set
    // is no longer its parent (the program passes its id).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 1 && std::strtol(argv[1], nullptr, 10) != ::getppid())
        return 0;
    if (::fcntl(3, F_GETFD) < 0) {
        std::fputs("yearcalendar-print prints for the calendar program, which starts it\n", stderr);
        return 2;
    }
    int ArgumentCount = argc > 0 ? 1 : 0;
    QApplication Application(ArgumentCount, argv);
    // Its only windows are the dialogs; it stays for later Prints once one closes, and ends with the program.
    QApplication::setQuitOnLastWindowClosed(false);
    const TPrintHelper Helper(3);
    return QApplication::exec();
}
