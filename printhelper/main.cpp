// The print helper's start: it serves the program that started it, on its descriptor 3, and ends with it.

#include "printhelper/PrintHelper.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The temporary folder the program made for this helper (its TMPDIR), which the program removes when it
// ends the helper; when the program itself was killed, the helper removes it as it follows.
char OwnFolder[4096] = "";

// Removes what the folder Fd holds, Depth levels down at most, with nothing but system calls: it runs
// in a signal handler.
void RemoveInside(int Fd, int Depth)
{
    alignas(dirent64) char Entries[4096];
    // Entries removed while the folder is read may make it skip others: it is read again from its start
    // until a reading removes nothing more.
    for (bool Removed = true; Removed;) {
        Removed = false;
        ::lseek(Fd, 0, SEEK_SET);
        for (long Got; (Got = ::syscall(SYS_getdents64, Fd, Entries, sizeof Entries)) > 0;) {
            for (long Offset = 0; Offset < Got;) {
                const auto* Entry = reinterpret_cast<const dirent64*>(Entries + Offset);
                Offset += Entry->d_reclen;
                const char* Name = Entry->d_name;
                if (std::strcmp(Name, ".") == 0 || std::strcmp(Name, "..") == 0)
                    continue;
                if (Entry->d_type == DT_DIR && Depth > 0) {
                    const int Inner = ::openat(Fd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (Inner >= 0) {
                        RemoveInside(Inner, Depth - 1);
                        ::close(Inner);
                    }
                    Removed = ::unlinkat(Fd, Name, AT_REMOVEDIR) == 0 || Removed;
                } else {
                    Removed = ::unlinkat(Fd, Name, 0) == 0 || Removed;
                }
            }
        }
    }
}

extern "C" void ProgramEnded(int)
{
    const int Fd = ::open(OwnFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd >= 0) {
        RemoveInside(Fd, 4);
        ::close(Fd);
        ::rmdir(OwnFolder);
    }
    ::_exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    // The program ends it whenever it ends, a crash included; a program that ended before this was set
    // is no longer its parent (the program passes its id).
    const char* Temporary = std::getenv("TMPDIR");
    const char* Base = Temporary ? std::strrchr(Temporary, '/') : nullptr;
    if (Base && std::strncmp(Base, "/calendar-print-", 16) == 0 && std::strlen(Temporary) < sizeof OwnFolder) {
        std::strcpy(OwnFolder, Temporary);
        std::signal(SIGTERM, ProgramEnded);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    } else {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    }
    if (argc > 1 && std::strtol(argv[1], nullptr, 10) != ::getppid()) {
        if (*OwnFolder)
            ProgramEnded(0);
        return 0;
    }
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
