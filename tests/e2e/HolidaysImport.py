#!/usr/bin/python3
"""Makes this year's holiday file with the holiday command from an iCalendar file (a yearly rule, a rule
with an excluded date, an extra date, an all-day event over three days), starts the program in that
folder under the X server in DISPLAY, and checks that exactly those days of the year are marked.

    HolidaysImport.py PROGRAM HOLIDAY-COMMAND

Screenshots go to $CALENDAR_ARTIFACTS (else the current folder). Exit status 77 means skipped."""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from EndToEnd import (EXIT_BUTTON, SKIP, Shot, artifacts_folder, maroon_in_cell, run, skipped,  # noqa: E402
                      start_program, wait_for, wait_for_main_window, window_origin)


def calendar_text(year):
    events = [
        ("yearly", "Founders' Day", ["DTSTART;VALUE=DATE:20200317", "RRULE:FREQ=YEARLY"]),
        ("excluded", "Summer fair",
         ["DTSTART;VALUE=DATE:20200801", "RRULE:FREQ=YEARLY", "EXDATE;VALUE=DATE:%d0801" % year]),
        ("extra", "Armistice",
         ["DTSTART;VALUE=DATE:20201111", "RRULE:FREQ=YEARLY", "RDATE;VALUE=DATE:%d0605" % year]),
        ("christmas", "Christmas", ["DTSTART;VALUE=DATE:%d1224" % year, "DTEND;VALUE=DATE:%d1227" % year]),
    ]
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Calendar tests//EN"]
    for uid, summary, body in events:
        lines += ["BEGIN:VEVENT", "UID:" + uid, "SUMMARY:" + summary] + body + ["END:VEVENT"]
    lines.append("END:VCALENDAR")
    return "\r\n".join(lines) + "\r\n"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, command = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if skipped(("xdotool", "import", "convert")):
        return SKIP

    artifacts = artifacts_folder()
    year = datetime.date.today().year
    expected = {(3, 17), (6, 5), (11, 11), (12, 24), (12, 25), (12, 26)}
    work = tempfile.mkdtemp(prefix="calendar-holidays.")
    calendar = None
    try:
        with open(os.path.join(work, "holidays.ics"), "w", newline="") as f:
            f.write(calendar_text(year))
        subprocess.run([command, "from-ics", "holidays.ics", str(year)], cwd=work, check=True)
        with open(os.path.join(work, "hols%d.txt" % year), "rb") as f:
            written = f.read()
        want = "".join("%02d/%02d\r\n" % (day, month) for month, day in sorted(expected)).encode()
        assert written == want, "hols%d.txt holds %r" % (year, written)

        calendar = start_program(program, work)
        window = wait_for_main_window(calendar)
        origin = window_origin(window)
        shot = wait_for(lambda: (lambda s: s if maroon_in_cell(s, origin, year, 12, 25) else None)(
            Shot(os.path.join(artifacts, "e2e-holidays-import.png"))), 10, "the first calendar")

        wrong = []
        day = datetime.date(year, 1, 1)
        while day.year == year:
            marked = maroon_in_cell(shot, origin, year, day.month, day.day) > 0
            if marked != ((day.month, day.day) in expected):
                wrong.append("%s %s" % (day.isoformat(), "marked" if marked else "not marked"))
            day += datetime.timedelta(days=1)
        assert not wrong, "days marked wrongly: " + ", ".join(wrong)

        run("xdotool", "mousemove", str(origin[0] + EXIT_BUTTON[0]), str(origin[1] + EXIT_BUTTON[1]), "click", "1")
        status = calendar.wait(timeout=10)
        assert status == 0, "the program ended with status %d" % status
        print("passed: exactly the %d imported days of %d are marked" % (len(expected), year))
        return 0
    finally:
        if calendar is not None and calendar.poll() is None:
            calendar.kill()
            calendar.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
