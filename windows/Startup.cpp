#include "windows/Startup.h"

#include "platform/Messages.h"
#include "platform/qt/QtOpenDialog.h"
#include "windows/CalendarUnit.h"
#include "windows/CalendarUnit2.h"
#include "windows/CalendarUnit3.h"
#include "windows/Glyphs.h"

#include <QApplication>
#include <QIcon>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool Unset(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value == nullptr || *Value == '\0';
}

// A folder of its own in the temporary folder, readable by the user alone, or an empty text.
std::string MakeRuntimeFolder()
{
    std::error_code Error;
    std::filesystem::path Temporary = std::filesystem::temp_directory_path(Error);
    if (Error)
        Temporary = "/tmp";
    std::string Pattern = (Temporary / "calendar-runtime-XXXXXX").string();
    std::vector<char> Name(Pattern.begin(), Pattern.end());
    Name.push_back('\0');
    // mkdtemp makes the folder with mode 0700, which Qt requires of a runtime folder.
    if (mkdtemp(Name.data()) == nullptr)
        return {};
    return Name.data();
}

// The runtime folder made for the run, for the removal at a plain exit() (Qt ends so when it loses the X
// display) and at a signal that ends the program; empty when none was made.
char RuntimeFolderToRemove[4096] = "";

void RemoveRuntimeFolder()
{
    if (RuntimeFolderToRemove[0] == '\0')
        return;
    std::error_code Ignored;
    std::filesystem::remove_all(RuntimeFolderToRemove, Ignored);
    RuntimeFolderToRemove[0] = '\0';
}

extern "C" void RemoveRuntimeFolderAndEnd(int Signal)
{
    // Only what a signal handler may call: the folder goes if Qt left it empty, as it does.
    rmdir(RuntimeFolderToRemove);
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

} // namespace

TSessionSurroundings::TSessionSurroundings()
{
    if (Unset("XDG_RUNTIME_DIR")) {
        const std::string Folder = MakeRuntimeFolder();
        if (!Folder.empty() && Folder.size() < sizeof RuntimeFolderToRemove) {
            Folder.copy(RuntimeFolderToRemove, Folder.size());
            RuntimeFolderToRemove[Folder.size()] = '\0';
            std::atexit(RemoveRuntimeFolder);
            for (const int Signal : {SIGHUP, SIGINT, SIGTERM})
                std::signal(Signal, RemoveRuntimeFolderAndEnd);
            setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
        }
    }
    if (Unset("DBUS_SESSION_BUS_ADDRESS") && !Unset("XDG_RUNTIME_DIR")) {
        // The bus library's own choice when a bus listens there; where none does, the connection fails at
        // once and nothing is started.
        const std::string Address = "unix:path=" + std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
        setenv("DBUS_SESSION_BUS_ADDRESS", Address.c_str(), 1);
    }
}

TSessionSurroundings::~TSessionSurroundings()
{
    RemoveRuntimeFolder();
}

void SetUpApplication()
{
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    // The 16-colour icon with its key colour transparent: the pixels of icon-32.png, read without Qt's
    // image reader.
    QApplication::setWindowIcon(GlyphIcon(QStringLiteral(":/art/icon-32.bmp")));
    KeepNoQtSettings();
}

QWidget* TProgramPlatform::DialogParent() const
{
    return Form1;
}

TCalendarWindows::TCalendarWindows()
    : Main(std::make_unique<TForm1>()), Year(std::make_unique<TForm2>()), Notice(std::make_unique<TForm3>())
{
    // After a failed creation handler the main window is still hidden; the program shows it anyway.
    Main->show();
}

TCalendarWindows::~TCalendarWindows()
{
    Notice.reset();
    Year.reset();
    Main.reset();
}
