#!/usr/bin/env bash
# The end of a session during a stalled hand-over, from end to end: starts a private server of its own
# and the program under the X server in DISPLAY, with a temporary folder of its own (TMPDIR). A large
# picture is chosen and printed; once the server holds part of the page, it is stopped (SIGSTOP) and the
# program is sent SIGTERM (or SIGNAL). The program ends within seconds; no page file is in the temporary
# folder while the page goes, nor after the end, nor the print helper; and once the server goes on, no
# job of the page is on it. With KILL the program ends at once and its print helper, following it,
# removes its own folder.
#   e2e-print-signal.sh PROGRAM [SIGNAL]
# Exit status 77 means skipped (no X server, no private queue, or a tool missing).
set -euo pipefail

Program=$(realpath "$1")
Signal=${2:-TERM}
Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$Here/e2e-support.sh"
NeedDisplayQueueAndTools xdotool convert lpstat

# The buttons, in the main window's client pixels.
PrintX=$((516 + 57 / 2)) PrintY=$((388 + 25 / 2))
PictureX=$((80 + 65 / 2)) PictureY=$((388 + 25 / 2))

Work=$(mktemp -d)
CupsPid=""
Finish()
{
    [[ -z "$CupsPid" ]] || kill -CONT "$CupsPid" 2>/dev/null || true
    StopProgram
    "$Here/private-cupsd.sh" stop "$Work/cups" >/dev/null 2>&1 || true
    rm -rf "$Work"
}
trap Finish EXIT

CUPS_SERVER=$("$Here/private-cupsd.sh" start "$Work/cups") || Fail "the private server did not start"
export CUPS_SERVER
CupsPid=$(cat "$Work/cups/cupsd.pid")
# The server keeps a request it is reading in its spool folder, beside its socket.
Spool=$(dirname "$CUPS_SERVER")/spool

mkdir "$Work/tmp"
export TMPDIR=$Work/tmp
# Noise compresses badly: the page is some 20 MB, and takes many writes to hand over.
convert -size 5000x3500 xc: +noise Random "BMP3:$Work/large.bmp"
# In a sanitizer build, LeakSanitizer's scan at the end of a program ended by SIGTERM has itself crashed
# on a loaded machine ("Tracer caught signal 11" while it suspends the threads), which would read here as
# the program failing to end cleanly. The scan is left out of this one run; the same ending, a job still
# under way when the program ends, is scanned for leaks in tst_PrintThroughHelper.
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
StartProgram

Visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
Shown() { Window=$(Visible "$1") && [[ -n "$Window" ]]; }
PageFiles() { find "$TMPDIR" -name 'calendar-page-*' | wc -l; }

WaitFor "the main window" 20 Shown Calendar
Main=$Window
sleep 0.5

xdotool mousemove --window "$Main" "$PictureX" "$PictureY" click 1
WaitFor "the picture dialog" 20 Shown "Get Picture"
sleep 0.3
xdotool windowfocus --sync "$Window" type --delay 5 "$Work/large.bmp"
xdotool key Return
Gone() { [[ -z "$(Visible "Get Picture")" ]]; }
WaitFor "the picture dialog to close" 20 Gone
sleep 1

xdotool mousemove --window "$Main" "$PrintX" "$PrintY" click 1
WaitFor "the printer set-up dialog" 20 Shown "Print Setup"
sleep 0.3
xdotool windowfocus --sync "$Window" key Return

# The server is stopped as soon as it has begun to store the page.
Deadline=$((SECONDS + 30))
until [[ -n "$(find "$Spool" -type f -size +0 2>/dev/null | head -n1)" ]]; do
    ((SECONDS < Deadline)) || Fail "the server received no page; the program wrote: $(cat "$Work/program.log")"
    sleep 0.01
done
kill -STOP "$CupsPid"
sleep 1
# The hand-over is still under way (the print helper holds the page open), so the server has only part
# of it.
Helper=$(ps -o pid= --ppid "$Pid" | tr -d ' ' | head -n1)
[[ -n "$Helper" ]] || Fail "the program runs no print helper"
ls -l "/proc/$Helper/fd" 2>/dev/null | grep -q 'calendar-page-.* (deleted)' ||
    Fail "the page was handed over whole before the server was stopped"
Files=$(PageFiles)
[[ "$Files" == 0 ]] || Fail "$Files page files in the temporary folder while the page goes"

Start=$SECONDS
kill "-$Signal" "$Pid"
Ended() { ! kill -0 "$Pid" 2>/dev/null; }
Deadline=$((SECONDS + 10))
until Ended; do
    ((SECONDS < Deadline)) || Fail "the program did not end within 10 s of SIG$Signal"
    sleep 0.1
done
Status=0
wait "$Pid" || Status=$?
Pid=""
# Ended, the helper may stay a zombie until whoever inherited it reaps it.
HelperRuns() { [[ -r "/proc/$Helper/status" ]] && ! grep -q '^State:.*Z' "/proc/$Helper/status"; }
if [[ "$Signal" == KILL ]]; then
    [[ "$Status" == 137 ]] || Fail "the program ended with status $Status after SIGKILL"
    Deadline=$((SECONDS + 10))
    while HelperRuns; do
        ((SECONDS < Deadline)) || Fail "the print helper still runs 10 s after the program was killed: $(grep -E "^(State|PPid|Sig)" /proc/$Helper/status | tr "\n" " ") $(tr "\0" " " < /proc/$Helper/environ | grep -o "TMPDIR=[^ ]*")"
        sleep 0.1
    done
else
    [[ "$Status" == 0 ]] || Fail "the program ended with status $Status after SIG$Signal; it wrote: $(cat "$Work/program.log")"
fi
Files=$(PageFiles)
[[ "$Files" == 0 ]] || Fail "$Files page files left in the temporary folder"
! HelperRuns || Fail "the print helper still runs after the program ended"
# A program killed outright cannot remove its own runtime folder; the print helper's goes all the same.
if [[ "$Signal" == KILL ]]; then
    Left=$(find "$TMPDIR" -mindepth 1 -name 'calendar-print-*' | head -n3)
else
    Left=$(find "$TMPDIR" -mindepth 1 | head -n3)
fi
[[ -z "$Left" ]] || Fail "left in the temporary folder: $Left"

kill -CONT "$CupsPid"
# The server reads the rest of the request cut short, and drops it.
sleep 3
Left=$(lpstat -W all -o)
[[ -z "$Left" ]] || Fail "jobs on the server once it went on: $Left"
echo "PASS: ended $((SECONDS - Start)) s after SIG$Signal with no page file, no print helper and no job left"
