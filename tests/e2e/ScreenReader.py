#!/usr/bin/python3
"""The real program with a real screen reader: Orca speaking through speech-dispatcher (espeak-ng into
libao's null driver), each on a private session bus under the X server in DISPLAY, with a home folder,
runtime folder and temporary folder of their own. The program is worked by keyboard alone, as a user
of the reader works it, and what is checked is what speech-dispatcher was asked to say, read from its
log:
  - flat review (the keypad's review keys) from the focus: the buttons' line, then four lines of three
    months each, and above the buttons the title on a line of its own;
  - after the Year command (2030 typed), the new title, "Calendar for 2030";
  - after A6, the notice's text, "A6 setup complete!";
  - when the year dialog shows again, the dialog by its name and its field by its label, with the
    year it holds read whole ("2030", never "203"), and a word step there read as the word.

    ScreenReader.py PROGRAM [--unprivileged]

With --unprivileged, run as root, everything runs as the account "nobody" (the reader, the speech
server and the program alike; the buses look the user up, so it must be an account, and nobody owns
no files); run by another user, it runs as that user. Exit status 77 means skipped."""

import datetime
import html
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from EndToEnd import SKIP, run, skipped, visible_window, wait_for  # noqa: E402

SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
# How long the reader may take to speak after a key: it answers within a second on an idle machine, but
# it is a Python program asking the window many questions, and a machine busy with builds slows it a lot.
STEP_SECONDS = 20
# What the reader says once it is up.
READER_ON = "Screen reader on"


class Session:
    """The private session bus, the speech server and the reader, all under one folder; stop() ends
    them, last started first."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.log = os.path.join(folder, "speechd-log", "speech-dispatcher.log")
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                          ("XDG_DATA_HOME", "home/.local/share"), ("XDG_CACHE_HOME", "home/.cache"),
                          ("XDG_RUNTIME_DIR", "run"), ("TMPDIR", "tmp")):
            path = os.path.join(folder, sub)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[name] = path
        # espeak-ng's sound goes to libao's null driver.
        with open(os.path.join(self.env["HOME"], ".libao"), "w") as f:
            f.write("default_driver=null\n")

    def start(self):
        self.start_bus()
        self.start_speech()
        self.start_reader()

    def spawn(self, args, name):
        out = open(os.path.join(self.folder, name + ".out"), "w")
        process = subprocess.Popen(args, env=self.env, cwd=self.folder, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def start_bus(self):
        address_file = os.path.join(self.folder, "bus-address")
        with open(address_file, "w") as f:
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                   env=self.env, stdout=f, stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(bus)

        def address():
            with open(address_file) as f:
                return f.readline().strip()

        self.env["DBUS_SESSION_BUS_ADDRESS"] = wait_for(address, 10, "the session bus")

    def start_speech(self):
        conf = os.path.join(self.folder, "speechd-conf")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.dirname(self.log))
        # Log level 5 writes each message as it is queued for speaking.
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('LogLevel 5\nAudioOutputMethod "libao"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                    'DefaultLanguage "en"\n')
        open(os.path.join(conf, "modules", "espeak-ng.conf"), "w").close()
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speechd.sock")
        self.spawn(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-m", SPEECHD_MODULES,
                    "-L", os.path.dirname(self.log), "-c", "unix_socket", "-S", socket], "speech-dispatcher")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        # Its socket may be there before it answers; a reader that starts meanwhile goes on without speech.
        wait_for(lambda: "waiting for clients" in self.log_text(), 4 * STEP_SECONDS, "speech-dispatcher")

    def log_text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def start_reader(self):
        self.spawn(["orca", "--replace"], "orca")
        wait_for(lambda: any(READER_ON in m for m in self.spoken()), 4 * STEP_SECONDS,
                 "the reader to say \"Screen reader on\"")

    def spoken(self):
        """Every message speech-dispatcher has queued for speaking, in order."""
        text = self.log_text()
        # The reader sends SSML: its marks and escapes go.
        messages = re.findall(r"Queueing message \|(.*?)\| with priority", text, re.S)
        return [re.sub(r"\s+", " ", html.unescape(re.sub(r"<[^>]*>", "", m))).strip() for m in messages]

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(2)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()


def said_after(session, start, wanted, seconds, what):
    """The messages spoken since the first start messages once every one of wanted (each a regular
    expression) has matched one of them; fails with what was said when seconds pass first."""
    deadline = time.monotonic() + seconds
    while True:
        said = session.spoken()[start:]
        if all(any(re.search(w, m) for m in said) for w in wanted):
            return said
        if time.monotonic() > deadline:
            raise AssertionError("after %s the reader said %r, wanting each of %r" % (what, said, wanted))
        time.sleep(0.1)


def said_once_more(session, press, wanted, what):
    """Presses (press()) and waits for what said_after waits for. On a busy machine the reader now and
    then misses a key (it hears the key from the X server through the accessibility registry, which
    gives up on a listener that is slow to take it): when half the bound passes with nothing wanted
    said, the key is pressed once more. Used only where a second press cannot make a wrong answer
    right: a flat-review step pressed twice reads the wrong line, and a word step at the field's start
    moves nothing."""
    before = len(session.spoken())
    press()
    try:
        return said_after(session, before, wanted, STEP_SECONDS / 2, what)
    except AssertionError:
        press()
        return said_after(session, before, wanted, STEP_SECONDS, what + " (pressed twice)")


def review(session, key):
    """What the reader says for one flat-review key: the one message it speaks."""
    # A moment between review keys, so that the reader has its review of the window in place and no key
    # of the last step still to handle.
    time.sleep(0.3)
    before = len(session.spoken())
    said_once_more(session, lambda: keys(key), [r"."], key)
    time.sleep(0.2)
    said = session.spoken()[before:]
    if len(said) != 1:
        raise AssertionError("for %s the reader said %r, wanting one line" % (key, said))
    return said[0]


def keys(*names):
    for name in names:
        run("xdotool", "key", "--clearmodifiers", name)
        time.sleep(0.15)


def scenario(program):
    folder = tempfile.mkdtemp(prefix="calendar-reader-")
    os.chmod(folder, 0o700)
    session = Session(folder)
    program_process = None
    try:
        session.start()
        this_year = datetime.date.today().year
        start_folder = os.path.join(folder, "start")
        os.makedirs(start_folder)
        for year in (this_year, 2030):
            with open(os.path.join(start_folder, "hols%d.txt" % year), "w") as f:
                f.write("01/01\n")

        before = len(session.spoken())
        program_process = subprocess.Popen([program], cwd=start_folder, env=session.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: program_process.poll() is None and visible_window("Calendar"), 2 * STEP_SECONDS,
                 "the main window")
        # The focus starts on Year.
        said_after(session, before, [r"Year push button"], STEP_SECONDS, "the start")

        # Flat review from the focus: the buttons' line, then one line for each row of three months
        # going down, and going up again past the buttons the title on a line of its own.
        buttons = "Year Picture A4 A6 Print Exit"
        line = review(session, "KP_Up")
        if line != buttons:
            raise AssertionError("flat review's line at the focus is %r, wanting %r" % (line, buttons))
        for row in range(4):
            line = review(session, "KP_Page_Up")
            names = [MONTHS[3 * row + column] + ": " for column in range(3)]
            at = [line.find(name) for name in names]
            others = [m for m in MONTHS if m + ": " not in names and m + ": " in line]
            if at[0] != 0 or not at[0] < at[1] < at[2] or others:
                raise AssertionError("flat review's line %d is %r, wanting %s" % (row + 1, line[:200], names))
        for _ in range(3):
            review(session, "KP_Home")
        line = review(session, "KP_Home")
        if line != buttons:
            raise AssertionError("flat review's line above the first months is %r, wanting %r" % (line, buttons))
        title = review(session, "KP_Home")
        if title != "Calendar for %d" % this_year:
            raise AssertionError("flat review's line above the buttons is %r, wanting the title" % title)

        before = len(session.spoken())
        keys("Return")
        said_after(session, before, [r"Enter year"], STEP_SECONDS, "Year")
        before = len(session.spoken())
        run("xdotool", "type", "--delay", "50", "2030")
        keys("Return")
        said_after(session, before, [r"Calendar for 2030"], STEP_SECONDS, "Year and 2030")

        # Year, then back by Tab to A4 and A6.
        keys("shift+Tab", "shift+Tab")
        before = len(session.spoken())
        keys("Return")
        said_after(session, before, [r"A6 setup complete"], STEP_SECONDS, "A6")
        keys("Return")

        # Forward by Tab to A4 and Year, which shows the year dialog again.
        keys("Tab", "Tab")
        before = len(session.spoken())
        keys("Return")
        said = said_after(session, before, [r"Year of Calendar", r"dialog", r"Enter year", r"\b2030\b"], STEP_SECONDS,
                          "Year again")
        cut = [m for m in said if re.search(r"\b203\b", m)]
        if cut:
            raise AssertionError("the year field was read without its last character: %r" % cut)
        # A word step in the field: the reader reads the word, and the program goes on answering.
        def word_step():
            # Control held down a while around the step, so that the reader knows it for a word step.
            run("xdotool", "keydown", "Control_L")
            time.sleep(0.3)
            run("xdotool", "key", "Left")
            time.sleep(0.3)
            run("xdotool", "keyup", "Control_L")

        said_once_more(session, word_step, [r"^2030\b"], "Ctrl+Left in the year field")

        keys("Escape")
        # Esc keeps the year; Tab goes on from Year to Exit.
        keys("Tab", "Return")
        program_process.wait(STEP_SECONDS)
        print("spoken, in order:")
        for message in session.spoken():
            print("  " + message)
        return 0
    except AssertionError:
        sys.stderr.write("--- spoken, in order:\n%s\n" % "\n".join("  " + m for m in session.spoken()))
        for name in ("orca.out", "speech-dispatcher.out"):
            path = os.path.join(folder, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    sys.stderr.write("--- %s (last lines)\n%s" % (name, "".join(f.readlines()[-20:])))
        raise
    finally:
        if program_process and program_process.poll() is None:
            program_process.kill()
            program_process.wait()
        session.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    args = sys.argv[1:]
    unprivileged = "--unprivileged" in args
    args = [a for a in args if a != "--unprivileged"]
    if len(args) != 1:
        print(__doc__)
        return 2
    program = os.path.abspath(args[0])
    if skipped(("xdotool", "orca", "speech-dispatcher", "dbus-daemon")):
        return SKIP
    if not os.path.exists(os.path.join(SPEECHD_MODULES, "sd_espeak-ng")):
        print("SKIP: speech-dispatcher's espeak-ng module is not installed (package speech-dispatcher-espeak-ng)")
        return SKIP
    if unprivileged and os.getuid() == 0:
        # The same run again as nobody, with no groups; TMPDIR for its folders is one it may write to.
        # The program and these scripts are copied there, so that nobody reaches them wherever the build
        # and the sources lie (under root's home, say); the program needs nothing beside it to run.
        nobody = pwd.getpwnam("nobody")
        scratch = tempfile.mkdtemp(prefix="calendar-reader-user-")
        here = os.path.dirname(os.path.abspath(__file__))
        for name in ("ScreenReader.py", "EndToEnd.py"):
            shutil.copy(os.path.join(here, name), scratch)
        shutil.copy(program, scratch)
        program = os.path.join(scratch, os.path.basename(program))
        for name in os.listdir(scratch):
            os.chown(os.path.join(scratch, name), nobody.pw_uid, nobody.pw_gid)
        os.chown(scratch, nobody.pw_uid, nobody.pw_gid)
        env = dict(os.environ, TMPDIR=scratch)
        try:
            # The system's Python, which nobody may run wherever root's own lives.
            python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
            return subprocess.run(["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
                                   "--clear-groups", python, os.path.join(scratch, "ScreenReader.py"), program],
                                  env=env).returncode
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return scenario(program)


if __name__ == "__main__":
    sys.exit(main())
