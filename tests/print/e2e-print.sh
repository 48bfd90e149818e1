#!/usr/bin/env bash
# The Print command from end to end: starts the program under the X server in DISPLAY, in a folder with
# this year's holiday file and a kitten.bmp, presses Print, confirms the set-up dialog, and checks the
# page that the private queue in CUPS_SERVER wrote: one page, the year's calendar, the picture above.
#   e2e-print.sh PROGRAM
# Exit status 77 means skipped (no X server, no private queue, or a tool missing).
set -euo pipefail

Program=$(realpath "$1")
Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$Here/e2e-support.sh"
NeedDisplayQueueAndTools xdotool xprop convert pdfinfo pdftotext pdfimages pdftoppm lpstat

# The Print button, in the main window's client pixels.
PrintX=$((516 + (573 - 516) / 2))
PrintY=$((388 + (413 - 388) / 2))

Work=$(mktemp -d)
Finish()
{
    StopProgram
    rm -rf "$Work"
}
trap Finish EXIT

StartProgram

MainWindow() { Main=$(xdotool search --onlyvisible --pid "$Pid" 2>/dev/null | head -n1) && [[ -n "$Main" ]]; }
WaitFor "the main window" 20 MainWindow || true
[[ -n "${Main:-}" ]] || Fail "no main window; the program wrote: $(cat "$Work/program.log")"
sleep 0.5

xdotool mousemove --window "$Main" "$PrintX" "$PrintY" click 1

SetupDialog() { Dialog=$(xdotool search --onlyvisible --name '^Print Setup$' 2>/dev/null | head -n1) && [[ -n "$Dialog" ]]; }
WaitFor "the printer set-up dialog" 20 SetupDialog
sleep 0.3
# The dialog is the print helper's, a process of its own: it names the main window as the window it
# belongs to, and stands centred on it.
Transient=$(xprop -id "$Dialog" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[[ -n "$Transient" ]] && (( Transient == Main )) ||
    Fail "the set-up dialog is transient for '${Transient:-nothing}', not for the main window $(printf 0x%x "$Main")"
Centre()
{
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
read -r MainX MainY < <(Centre "$Main")
read -r DialogX DialogY < <(Centre "$Dialog")
(( MainX - DialogX <= 2 && DialogX - MainX <= 2 && MainY - DialogY <= 2 && DialogY - MainY <= 2 )) ||
    Fail "the set-up dialog's middle is at $DialogX,$DialogY, the main window's at $MainX,$MainY"
xdotool windowfocus --sync "$Dialog" key Return

WaitForCapturedPage "$JobsBefore"

kill -0 "$Pid" 2>/dev/null || Fail "the program ended while printing; its output: $(cat "$Work/program.log")"

Pages=$(pdfinfo "$Pdf" | awk '/^Pages:/ {print $2}')
[[ "$Pages" == 1 ]] || Fail "the page count is $Pages, not 1"
Images=$(($(pdfimages -list "$Pdf" | wc -l) - 2))
[[ "$Images" == 1 ]] || Fail "$Images images on the page, not 1"

# The calendar of this year: its title, the month names in their order, every day number of each month.
Text=$(pdftotext -layout "$Pdf" - | tr -s ' ')
grep -q "Calendar for $Year" <<<"$Text" || Fail "no title 'Calendar for $Year'"
Months=$(grep -o -w -E 'January|February|March|April|May|June|July|August|September|October|November|December' <<<"$Text" | tr '\n' ' ')
[[ "$Months" == "January February March April May June July August September October November December " ]] ||
    Fail "the months read: $Months"
Numbers=$(grep -o -w -E '[0-9]{1,2}' <<<"$Text" | wc -l)
Days=$(( $(date -d "$Year-12-31" +%j) ))
[[ "$Numbers" == "$Days" ]] || Fail "$Numbers day numbers on the page, $Days days in $Year"

# The picture over the top half, nothing of the calendar above the middle.
pdftoppm -png -singlefile -r 50 "$Pdf" "$Work/page"
if [[ -n "${CALENDAR_ARTIFACTS:-}" ]]; then
    mkdir -p "$CALENDAR_ARTIFACTS"
    cp "$Work/page.png" "$CALENDAR_ARTIFACTS/e2e-printed-page.png"
fi
read -r Width Height < <(convert "$Work/page.png" -format '%w %h\n' info:)
Mean()
{
    convert "$Work/page.png" -crop "$1" +repage -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]\n' info:
}
# The picture is the one the window shows, the built-in one until a Picture command: its extent on the
# page is the inked box of the top half, which must reach down to the middle.
read -r Box < <(convert "$Work/page.png" -crop "${Width}x$((Height / 2))+0+0" +repage -format '%@\n' info:)
[[ "$Box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || Fail "no picture in the top half"
BoxWidth=${BASH_REMATCH[1]} BoxHeight=${BASH_REMATCH[2]} BoxTop=${BASH_REMATCH[4]}
((BoxWidth > Width * 9 / 10 && BoxTop + BoxHeight >= Height / 2 - 2)) ||
    Fail "the picture covers $Box of the top half of a $Width x $Height page"
convert "$Work/page.png" -crop "$Box" +repage "$Work/printed-picture.png"
convert "$Here/../../resources/art/default.bmp" -resize "${BoxWidth}x${BoxHeight}!" "$Work/shown-picture.png"
Distance=$(compare -metric RMSE "$Work/printed-picture.png" "$Work/shown-picture.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
awk -v D="$Distance" 'BEGIN { exit !(D < 0.12) }' || Fail "the printed picture differs from the shown one by $Distance"
# Between the middle and the title (three to four lines below it) the page is blank.
read -r R G B < <(convert "$Work/page.png" -crop "${Width}x$((Height * 25 / 1000))+0+$((Height * 505 / 1000))" +repage \
    -format '%[fx:int(255*minima.r)] %[fx:int(255*minima.g)] %[fx:int(255*minima.b)]\n' info:)
((R > 230 && G > 230 && B > 230)) || Fail "ink just below the middle: darkest $R $G $B"
read -r R G B < <(Mean "$((Width * 8 / 10))x$((Height * 3 / 10))+$((Width / 10))+$((Height * 62 / 100))")
((R < 250 || G < 250 || B < 250)) || Fail "nothing printed in the lower half"

echo "PASS: job $Job printed one page with the $Year calendar below the picture"
