#!/usr/bin/env bash
# A page too small for the calendar, from end to end: starts a private server of its own whose one queue,
# the default, prints on A5 paper (lpadmin -o PageSize=A5), and the program under the X server in
# DISPLAY. Print with the "A4" type, the set-up dialog confirmed: the error box comes up and no job
# reaches the queue. Then the "A6" type on the same queue prints one A5 page that holds every day of the
# year.
#   e2e-print-fit.sh PROGRAM
# Exit status 77 means skipped (no X server, no private queue, or a tool missing).
set -euo pipefail

Program=$(realpath "$1")
Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$Here/e2e-support.sh"
NeedDisplayQueueAndTools xdotool import convert pdfinfo pdftotext lpstat

# The buttons, in the main window's client pixels.
PrintX=$((516 + 57 / 2)) PrintY=$((388 + 25 / 2))
A6X=$((448 + 55 / 2)) A6Y=$((388 + 25 / 2))

Work=$(mktemp -d)
Finish()
{
    StopProgram
    "$Here/private-cupsd.sh" stop "$Work/cups" >/dev/null 2>&1 || true
    rm -rf "$Work"
}
trap Finish EXIT

CUPS_SERVER=$("$Here/private-cupsd.sh" start "$Work/cups" --no-queue) || Fail "the private server did not start"
export CUPS_SERVER
"$Here/private-cupsd.sh" add-queue "$CUPS_SERVER" CalendarA5 -o PageSize=A5 >/dev/null 2>&1 ||
    Fail "could not add the A5 queue"
/usr/sbin/lpadmin -d CalendarA5 || Fail "could not make the A5 queue the default"

StartProgram

Visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
Shown() { Window=$(Visible "$1") && [[ -n "$Window" ]]; }
Closed() { [[ -z "$(Visible "$1")" ]]; }
# The error box is captioned as the main window is.
ErrorBox() { Box=$(xdotool search --onlyvisible --name '^Calendar$' 2>/dev/null | grep -vx "$Main" | head -n1) && [[ -n "$Box" ]]; }
NoErrorBox() { ! ErrorBox; }

WaitFor "the main window" 20 Shown Calendar
Main=$Window
sleep 0.5

# Print, the set-up dialog confirmed as it comes up: the queue's own paper, A5.
PrintConfirmed()
{
    xdotool mousemove --window "$Main" "$PrintX" "$PrintY" click 1
    WaitFor "the printer set-up dialog" 20 Shown "Print Setup"
    sleep 0.3
    xdotool windowfocus --sync "$Window" key Return
    WaitFor "the printer set-up dialog to close" 10 Closed "Print Setup"
}
PrintConfirmed

WaitFor "the error box" 10 ErrorBox
sleep 0.3
if [[ -n "${CALENDAR_ARTIFACTS:-}" ]]; then
    mkdir -p "$CALENDAR_ARTIFACTS"
    import -window root "$CALENDAR_ARTIFACTS/e2e-print-refused.png"
fi
sleep 1
[[ "$(Jobs)" == "$JobsBefore" ]] || Fail "a job reached the queue for the refused page: $(comm -13 <(echo "$JobsBefore") <(Jobs))"
xdotool windowfocus --sync "$Box" key Return
WaitFor "the error box to close" 10 NoErrorBox

# The "A6" type, then Print again on the same queue.
xdotool mousemove --window "$Main" "$A6X" "$A6Y" click 1
WaitFor "the notice window" 10 Shown "Internal Font setting"
xdotool windowfocus --sync "$Window" key Return
WaitFor "the notice window to close" 10 Closed "Internal Font setting"
PrintConfirmed

WaitForCapturedPage "$JobsBefore"
NoErrorBox || Fail "an error box came up for the page that fits"

Pages=$(pdfinfo "$Pdf" | awk '/^Pages:/ {print $2}')
[[ "$Pages" == 1 ]] || Fail "the page count is $Pages, not 1"
# A5 is 148 x 210 mm, 419.5 x 595.3 points; a driver may round it to whole points.
read -r PageWidth PageHeight < <(pdfinfo "$Pdf" | awk '/^Page size:/ {print int($3 + 0.5), int($5 + 0.5)}')
((PageWidth >= 419 && PageWidth <= 421 && PageHeight >= 595 && PageHeight <= 596)) ||
    Fail "the page is $PageWidth x $PageHeight points, not A5"
Text=$(pdftotext -layout "$Pdf" - | tr -s ' ')
grep -q "Calendar for $Year" <<<"$Text" || Fail "no title 'Calendar for $Year'"
Numbers=$(grep -o -w -E '[0-9]{1,2}' <<<"$Text" | wc -l)
Days=$((10#$(date -d "$Year-12-31" +%j)))
[[ "$Numbers" == "$Days" ]] || Fail "$Numbers day numbers on the page, $Days days in $Year"

echo "PASS: the A5 page was refused with the \"A4\" type (no job) and job $Job holds all $Days days with the \"A6\" type"
