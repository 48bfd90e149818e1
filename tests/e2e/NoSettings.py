#!/usr/bin/python3
"""Runs the program twice under the X server in DISPLAY with a home folder of its own (HOME and the
XDG_*_HOME folders in a fresh temporary folder) and checks that it keeps nothing between the runs.

The first run goes through every dialog: the holiday dialog at start-up (no holiday file in the start
folder), the printer set-up dialog (Print, with the private queue in CUPS_SERVER as the default
printer; the missing picture file then stops the command before any job, and the error box is
closed), the picture dialog twice, the notice window (whose frame hints are checked), then Exit. No file may be left in the
home folder. The second run (its holiday file now in the start folder) opens the picture dialog first,
which must start in the start folder again, not in the folder the first run chose its picture from.

Which folder a picture dialog starts in is read from what it opens: both folders hold a picture named
"other.bmp", red in the picture folder and green in the start folder, and the name is typed bare.

Both runs start as over SSH with X forwarding or in a bare xvfb-run: no session bus (no
DBUS_SESSION_BUS_ADDRESS), no runtime folder (no XDG_RUNTIME_DIR), and a temporary folder of their own
(TMPDIR). After each run the temporary folder must be empty too, and no process started with the run's
home folder may still be running (a session bus started for the display would be).

    NoSettings.py PROGRAM

Exit status 77 means skipped."""

import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from EndToEnd import (SKIP, Shot, artifacts_folder, run, skipped, visible_window, wait_for,  # noqa: E402
                      window_origin)

# Main window client pixels: the buttons' centres and a point inside the picture.
PICTURE_BUTTON = (80 + 65 // 2, 388 + 25 // 2)
PRINT_BUTTON = (516 + 57 // 2, 388 + 25 // 2)
A6_BUTTON = (448 + 55 // 2, 388 + 25 // 2)
EXIT_BUTTON = (584 + 53 // 2, 388 + 25 // 2)
PICTURE_POINT = (15 + 620 // 2, 4 + 381 // 4)

RED, GREEN = (200, 0, 0), (0, 160, 0)


def write_bmp(path, rgb):
    """A 24-bit bitmap of 8 x 8 pixels of one colour."""
    width = height = 8
    row = bytes((rgb[2], rgb[1], rgb[0])) * width  # rows of 24 bytes need no padding
    pixels = row * height
    header = b"BM" + (54 + len(pixels)).to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little")
    info = ((40).to_bytes(4, "little") + width.to_bytes(4, "little") + height.to_bytes(4, "little") +
            (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + b"\0" * 24)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def files_under(folder):
    found = []
    for root, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder) for name in names]
    return sorted(found)


def processes_of(home):
    """The processes still running whose environment names Home as the home folder: "PID command"."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                environment = f.read().split(b"\0")
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue  # ended meanwhile, or another user's
        if ("HOME=" + home).encode() in environment:
            found.append("%s %s" % (pid, command))
    return found


def near(rgb, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, want))


class Program:
    """One run of the program in the start folder, with the given environment."""

    def __init__(self, path, folder, env, log):
        self.log = open(log, "w")
        self.process = subprocess.Popen([path], cwd=folder, env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def alive(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with status %d" % self.process.returncode)
        return True

    def window(self, title, seconds=20):
        return wait_for(lambda: self.alive() and visible_window(title), seconds, "the window " + repr(title))

    def gone(self, title, seconds=10):
        wait_for(lambda: self.alive() and not visible_window(title), seconds, repr(title) + " to close")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


def click(window, point):
    run("xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")


def type_into(window, text):
    """Types Text into the focused control of Window (a file dialog's name field), replacing what is
    there, and presses Return."""
    run("xdotool", "windowfocus", "--sync", window)
    time.sleep(0.3)
    run("xdotool", "key", "--clearmodifiers", "ctrl+a")
    run("xdotool", "type", "--delay", "20", text)
    run("xdotool", "key", "Return")


def picture_colour(main, artifacts, name):
    x, y = window_origin(main)[:2]
    time.sleep(0.3)
    shot = Shot(os.path.join(artifacts, name))
    return shot.pixel(x + PICTURE_POINT[0], y + PICTURE_POINT[1])


def choose_picture(program, main, text, artifacts, shot_name):
    click(main, PICTURE_BUTTON)
    dialog = program.window("Get Picture")
    type_into(dialog, text)
    program.gone("Get Picture")
    return picture_colour(main, artifacts, shot_name)


def error_box(main_window):
    """A visible window captioned "Calendar" other than the main window: the error box."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Calendar$"], capture_output=True,
                           text=True).stdout.split()
    others = [window for window in found if window != main_window]
    return others[0] if others else None


def hints(window):
    """The window type and the Motif hints' functions and decorations the window manager is sent."""
    props = run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS")
    kind = motif = None
    for line in props.splitlines():
        if line.startswith("_NET_WM_WINDOW_TYPE"):
            kind = line.split("=", 1)[1].strip() if "=" in line else None
        elif line.startswith("_MOTIF_WM_HINTS") and "=" in line:
            motif = [int(v, 0) for v in line.split("=", 1)[1].split(",")]
    return kind, motif


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program_path = os.path.abspath(sys.argv[1])
    no_queue = None if os.environ.get("CUPS_SERVER") else \
        "CUPS_SERVER is not set (run through scripts/with-services.sh): Print needs a queue"
    if skipped(("xdotool", "xprop", "import", "convert"), (os.environ.get("CALENDAR_MISSING_SPOOLER"), no_queue)):
        return SKIP

    artifacts = artifacts_folder()
    year = datetime.date.today().year
    scratch = tempfile.mkdtemp(prefix="calendar-nosettings.")
    home = os.path.join(scratch, "home")
    start = os.path.join(scratch, "start")
    pictures = os.path.join(scratch, "pictures")
    holidays = os.path.join(scratch, "holidays")
    temporary = os.path.join(scratch, "tmp")
    for folder in (home, start, pictures, holidays, temporary):
        os.makedirs(folder)
    write_bmp(os.path.join(pictures, "other.bmp"), RED)
    write_bmp(os.path.join(start, "other.bmp"), GREEN)
    holiday_file = os.path.join(holidays, "hols%d.txt" % year)
    with open(holiday_file, "w") as f:
        f.write("01/01\n25/12\n")

    env = dict(os.environ)
    for name in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
        env.pop(name, None)
    env["TMPDIR"] = temporary
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_STATE_HOME=os.path.join(home, ".local", "state"))
    holiday_title = "hols%d.txt not found" % year
    failures = []

    setting_folders = [env["XDG_CONFIG_HOME"], env["XDG_DATA_HOME"], env["XDG_STATE_HOME"]]

    def check_home(after):
        """Settings are what the program promises never to write: anything under XDG_CONFIG_HOME,
        XDG_DATA_HOME or XDG_STATE_HOME, and a QtProject.conf anywhere. Anything else in the home
        folder is a library's, such as a cache under XDG_CACHE_HOME (fontconfig's, when the system's
        font cache is older than the fonts): it is listed, and fails nothing, but for the runtime files
        of GLib's settings and the AT-SPI bus, which belong in the run's own runtime folder."""
        left = files_under(home)
        settings = [name for name in left
                    if os.path.basename(name) == "QtProject.conf" or
                    any(os.path.join(home, name).startswith(folder + os.sep) for folder in setting_folders)]
        others = [name for name in left if name not in settings]
        # GLib's settings (dconf) and the AT-SPI bus put their runtime files in the cache folder when
        # they find no runtime folder; the program gives them one of its own, so neither may appear.
        runtime_leftovers = [os.path.join(".cache", name) + os.sep for name in ("dconf", "at-spi")
                             if os.path.lexists(os.path.join(env["XDG_CACHE_HOME"], name))]
        print("runtime files in the home's cache after %s: %s" % (after, runtime_leftovers or "none"))
        if runtime_leftovers:
            failures.append("the %s left %s in the home folder" % (after, ", ".join(runtime_leftovers)))
        for name in settings:
            with open(os.path.join(home, name), errors="replace") as f:
                print("--- %s:\n%s" % (name, f.read(600)))
        print("settings in the home folder after %s: %s" % (after, settings or "none"))
        print("other files (caches, not settings) in the home folder after %s: %s" % (after, others or "none"))
        if settings:
            failures.append("the %s left the settings %s in the home folder" % (after, ", ".join(settings)))
        left = files_under(temporary) + [name + "/" for name in os.listdir(temporary)
                                         if os.path.isdir(os.path.join(temporary, name))]
        print("in the temporary folder after %s: %s" % (after, left or "nothing"))
        if left:
            failures.append("the %s left %s in the temporary folder" % (after, ", ".join(sorted(set(left)))))
        running = processes_of(home)
        print("processes of the %s still running: %s" % (after, running or "none"))
        if running:
            failures.append("the %s left processes running: %s" % (after, "; ".join(running)))
            # They are the run's, and would outlive the test too.
            for process in running:
                try:
                    os.kill(int(process.split()[0]), signal.SIGTERM)
                except OSError:
                    pass

    try:
        # The first run: every dialog once, the picture dialog twice.
        first = Program(program_path, start, env, os.path.join(scratch, "first.log"))
        try:
            dialog = first.window(holiday_title)
            type_into(dialog, holiday_file)
            first.gone(holiday_title)
            main_window = first.window("Calendar")
            time.sleep(0.5)

            # Print before any picture is chosen: the set-up dialog comes up, and then the check of the
            # picture file (kitten.bmp in the start folder, which holds none) stops the command before a
            # job begins, so nothing is printed.
            click(main_window, PRINT_BUTTON)
            setup = first.window("Print Setup")
            run("xdotool", "windowfocus", "--sync", setup, "key", "Escape")
            first.gone("Print Setup")
            box = wait_for(lambda: first.alive() and error_box(main_window), 10, "the error box")
            run("xdotool", "windowfocus", "--sync", box, "key", "Return")
            wait_for(lambda: first.alive() and not error_box(main_window), 10, "the error box to close")

            colour = choose_picture(first, main_window, os.path.join(pictures, "other.bmp"), artifacts,
                                    "nosettings-first-picture.png")
            assert near(colour, RED), "the picture chosen by its full path is not shown: %s" % (colour,)
            # Within the run the dialog comes back in the folder last chosen from.
            colour = choose_picture(first, main_window, "other.bmp", artifacts, "nosettings-first-again.png")
            assert near(colour, RED), "the picture dialog did not come back in the picture folder: %s" % (colour,)

            click(main_window, A6_BUTTON)
            notice = first.window("Internal Font setting")
            kind, motif = hints(notice)
            print("notice window: type %s, Motif hints %s" % (kind, motif))
            assert kind == "_NET_WM_WINDOW_TYPE_NORMAL", "the notice window's type is " + str(kind)
            # The Motif hints: flags 1 = functions given, 2 = decorations given; a value with bit 1 set
            # means all. Functions: resize 2, minimise 8, maximise 16; decorations: sizing border 4,
            # title 8, system menu 16, minimise 32, maximise 64. Qt sends none for a window with them all.
            if motif is not None:
                flags, functions, decorations = motif[0], motif[1], motif[2]
                if flags & 1 and not functions & 1:
                    assert functions & (2 | 8 | 16) == 2 | 8 | 16, "functions missing: %s" % motif
                if flags & 2 and not decorations & 1:
                    assert decorations & (4 | 8 | 16 | 32 | 64) == 4 | 8 | 16 | 32 | 64, "decorations missing: %s" % motif
            run("xdotool", "windowfocus", "--sync", notice, "key", "Return")
            first.gone("Internal Font setting")

            assert not error_box(main_window), "a box came up"
            click(main_window, EXIT_BUTTON)
            status = first.process.wait(timeout=10)
            assert status == 0, "the first run ended with status %d" % status
        finally:
            first.stop()
        check_home("first run")

        # The second run: the picture dialog starts in the start folder again. The holiday file is in
        # the start folder now, so that the picture dialog is the first file dialog of the run: the
        # holiday dialog would set the folder itself (its own start folder) and hide what Qt read back.
        shutil.copy(holiday_file, start)
        second = Program(program_path, start, env, os.path.join(scratch, "second.log"))
        try:
            main_window = second.window("Calendar")
            time.sleep(0.5)
            colour = choose_picture(second, main_window, "other.bmp", artifacts, "nosettings-second-picture.png")
            if near(colour, RED):
                failures.append("the second run's picture dialog started in the first run's picture folder")
            elif not near(colour, GREEN):
                failures.append("the second run's picture dialog opened neither picture: %s" % (colour,))
            click(main_window, EXIT_BUTTON)
            status = second.process.wait(timeout=10)
            assert status == 0, "the second run ended with status %d" % status
        finally:
            second.stop()
        check_home("second run")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if failures:
        for failure in failures:
            print("FAIL: " + failure)
        return 1
    print("passed: nothing kept between the runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
