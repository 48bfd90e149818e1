#pragma once
// The program's start: the Qt platform installed, and the three windows.

#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"

#include <memory>

class TForm1;
class TForm2;
class TForm3;

// What the program's surroundings must hold before the application object exists, so that a run leaves
// nothing behind, set up for the life of this object:
// - with XDG_RUNTIME_DIR unset or empty, a runtime folder of the program's own (made in the temporary
//   folder, readable by the user alone) is named there, and removed with everything in it when this
//   object ends or the program calls exit(); a hang-up, interrupt or termination signal removes it
//   too when it is empty, as Qt leaves it. Qt would otherwise make one that stays ($TMPDIR/runtime-USER);
// - with DBUS_SESSION_BUS_ADDRESS unset or empty, it names the session bus where one listens when
//   nobody said otherwise, the socket "bus" in the runtime folder. Where no bus listens there, Qt finds
//   none and goes on without one, instead of having a bus started for the X display, which would leave
//   its address in ~/.dbus/session-bus and its daemon running after the program.
// Throws nothing: a runtime folder that cannot be made is left unnamed, as it was.
class TSessionSurroundings
{
public:
    TSessionSurroundings();
    ~TSessionSurroundings();
    TSessionSurroundings(const TSessionSurroundings&) = delete;
    TSessionSurroundings& operator=(const TSessionSurroundings&) = delete;
};

// The application's title "Calendar" (the taskbar entry's text and the error boxes' caption), its
// icon, and no settings kept by Qt between runs (KeepNoQtSettings). Runs once the application object
// exists.
void SetUpApplication();

// The Qt platform the program runs on: its dialogs are made over the main window, and the print helper's
// set-up dialog shows over it (QtPrintProcess.h).
class TProgramPlatform final : public TQtPlatform
{
protected:
    QWidget* DialogParent() const override;
};

// The program once the application object exists: the program's platform installed first, then the three
// windows, created in the order Form1 (whose FormCreate runs to its end before Form2 exists), Form2,
// Form3, each hidden but the first; destroyed in the reverse order, the platform last. The platform must
// come first: FormCreate reads today's date and the working folder from it, and a window made without
// one ends the program with "No platform is installed". It must go last: the windows' dialogs are its, and
// its end is the print helper's (a page still being handed over is finished first).
class TCalendarWindows
{
public:
    TCalendarWindows();
    ~TCalendarWindows();
    TCalendarWindows(const TCalendarWindows&) = delete;
    TCalendarWindows& operator=(const TCalendarWindows&) = delete;

private:
    TProgramPlatform QtPlatform;
    TPlatformGuard Installed{QtPlatform};
    std::unique_ptr<TForm1> Main;
    std::unique_ptr<TForm2> Year;
    std::unique_ptr<TForm3> Notice;
};
