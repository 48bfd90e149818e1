#!/usr/bin/python3
"""Starts the program under the X server in DISPLAY, in a folder with this year's holiday file and
another year's, picks the other year with the Year button, checks the screen, and exits.

    EndToEnd.py PROGRAM

Screenshots go to $CALENDAR_ARTIFACTS (else the current folder). Exit status 77 means skipped."""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Where things stand in the main window (panel pixels) and on its calendar surface.
SURFACE_LEFT, SURFACE_TOP, SURFACE_WIDTH, SURFACE_HEIGHT = 4, 381, 640, 385
YEAR_BUTTON = (12 + 57 // 2, 388 + 25 // 2)
EXIT_BUTTON = (584 + 53 // 2, 388 + 25 // 2)
# At 8 points a character is 7 pixels wide and a line 11 pixels high; the week rows begin at x 26.
CHAR_WIDTH, LINE_HEIGHT, ORIGIN = 7, 11, 26


def skipped(tools, others=()):
    """Whether an end-to-end test cannot run here; when so, prints "SKIP: <reason>". The reasons, in
    this order: no X server in DISPLAY, the first of others that is a reason (not None), the first of
    tools that is not installed."""
    reasons = ["no DISPLAY (run through scripts/with-services.sh)" if not os.environ.get("DISPLAY") else None]
    reasons += list(others)
    reasons += [tool + " is not installed" for tool in tools if not shutil.which(tool)]
    reason = next((r for r in reasons if r), None)
    if reason:
        print("SKIP: " + reason)
    return reason is not None


def artifacts_folder():
    """Where screenshots go: $CALENDAR_ARTIFACTS, else the current folder; made if missing."""
    artifacts = os.environ.get("CALENDAR_ARTIFACTS") or os.getcwd()
    os.makedirs(artifacts, exist_ok=True)
    return artifacts


def start_program(program, folder):
    """Starts the program in folder on the X server (not on the offscreen platform the tests use)."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([program], cwd=folder, env=env)


def wait_for_main_window(process):
    """The program's main window once it is shown; fails at once if the program ends first."""
    def main_window():
        if process.poll() is not None:
            raise AssertionError("the program ended at start-up with status %d" % process.returncode)
        return visible_window("Calendar")

    return wait_for(main_window, 20, "the main window")


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def visible_window(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"],
                           capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def window_origin(window):
    fields = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell", window).split())
    return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])


class Shot:
    """A screenshot of the whole screen as RGB rows."""

    def __init__(self, path):
        run("import", "-window", "root", path)
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        parts = data.split(maxsplit=4)  # P6, width, height, maximum, pixels
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])

    def region(self, left, top, width, height):
        return [self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]


def is_maroon(rgb):
    r, g, b = rgb
    return r >= 80 and r > g + 40 and r > b + 40


def holiday_cell(year, month, day):
    """The surface rectangle of the digits of a day's cell: the line of its week row, the block of its
    month, the column of its weekday; the sixth week folds into the first row."""
    first_column = (datetime.date(year, month, 1).isoweekday() % 7)  # 0 = Sunday
    offset = first_column + day - 1
    row = offset // 7 + 1
    if row == 6:
        row = 1
    column = offset % 7
    quarter, block = (month - 1) // 3, (month - 1) % 3
    line = 4 + 8 * quarter + row
    first_char = 29 * block + 4 * column + 1  # the digits follow the cell's leading space
    return ORIGIN + first_char * CHAR_WIDTH, line * LINE_HEIGHT, 2 * CHAR_WIDTH, LINE_HEIGHT


def maroon_in_cell(shot, origin, year, month, day):
    x, y, w, h = holiday_cell(year, month, day)
    left, top = origin[0] + SURFACE_LEFT + x, origin[1] + SURFACE_TOP + y
    return sum(1 for rgb in shot.region(left, top, w, h) if is_maroon(rgb))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    if skipped(("xdotool", "import", "convert")):
        return SKIP

    artifacts = artifacts_folder()
    this_year = datetime.date.today().year
    other_year = this_year + 7
    work = tempfile.mkdtemp(prefix="calendar-e2e.")
    with open(os.path.join(work, "hols%d.txt" % this_year), "w") as f:
        f.write("01/01\n25/12\n")
    with open(os.path.join(work, "hols%d.txt" % other_year), "w") as f:
        f.write("14/02\n10/07\n")

    calendar = start_program(program, work)
    try:
        window = wait_for_main_window(calendar)
        origin = window_origin(window)
        print("main window at %d,%d, %d x %d" % origin)
        assert origin[2:] == (648, 770), "the main window is not 648 x 770"

        def surface(shot):
            return shot.region(origin[0] + SURFACE_LEFT, origin[1] + SURFACE_TOP, SURFACE_WIDTH, SURFACE_HEIGHT)

        first = wait_for(lambda: (lambda s: s if maroon_in_cell(s, origin, this_year, 12, 25) else None)(
            Shot(os.path.join(artifacts, "e2e-start.png"))), 10, "the first calendar")
        assert maroon_in_cell(first, origin, this_year, 1, 1), "1 January is not marked at start-up"
        assert not maroon_in_cell(first, origin, this_year, 1, 2), "2 January is marked"

        run("xdotool", "mousemove", str(origin[0] + YEAR_BUTTON[0]), str(origin[1] + YEAR_BUTTON[1]), "click", "1")
        wait_for(lambda: visible_window("Year of Calendar"), 10, "the year dialog")
        run("xdotool", "type", "--delay", "30", str(other_year))
        run("xdotool", "key", "Return")
        wait_for(lambda: not visible_window("Year of Calendar"), 10, "the year dialog to close")

        before = surface(first)
        second = wait_for(lambda: (lambda s: s if surface(s) != before else None)(
            Shot(os.path.join(artifacts, "e2e-year.png"))), 10, "the calendar to change")
        # Let the repaint finish, then take the picture that is checked.
        time.sleep(0.3)
        second = Shot(os.path.join(artifacts, "e2e-year.png"))
        for month, day in ((2, 14), (7, 10)):
            assert maroon_in_cell(second, origin, other_year, month, day), \
                "%02d/%02d/%d is not marked" % (day, month, other_year)
        assert not maroon_in_cell(second, origin, other_year, 12, 25), "25 December is still marked"
        assert not maroon_in_cell(second, origin, other_year, 2, 15), "15 February is marked"

        run("xdotool", "mousemove", str(origin[0] + EXIT_BUTTON[0]), str(origin[1] + EXIT_BUTTON[1]), "click", "1")
        try:
            status = calendar.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program still runs after Exit")
        assert status == 0, "the program ended with status %d" % status
        print("passed: screenshots in " + artifacts)
        return 0
    finally:
        if calendar.poll() is None:
            calendar.kill()
            calendar.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
