#!/usr/bin/env bash
# The first Print of a fresh program, from the click on Print to the set-up dialog on screen: median
# wall time over RUNS starts, under the X server in DISPLAY and on the private queue in CUPS_SERVER
# (run it through scripts/with-services.sh). Each start is a new program, so each Print is its first.
#   bench/print/first-dialog.sh PROGRAM [RUNS]
set -euo pipefail

Program=$(realpath "$1")
Runs=${2:-10}
[[ -n "${DISPLAY:-}" && -n "${CUPS_SERVER:-}" ]] || { echo "run through scripts/with-services.sh" >&2; exit 1; }
# The queue is disabled: the pages Cancel prints wait there and take no time from later starts.
/usr/sbin/cupsdisable "${CUPS_PRINTER:-CalendarPDF}" || true

Work=$(mktemp -d)
Pid=""
Finish()
{
    [[ -z "$Pid" ]] || kill "$Pid" 2>/dev/null || true
    cancel -a >/dev/null 2>&1 || true
    /usr/sbin/cupsenable "${CUPS_PRINTER:-CalendarPDF}" || true
    rm -rf "$Work"
}
trap Finish EXIT
Year=$(date +%Y)
printf '01/01\n25/12\n' >"$Work/hols$Year.txt"
cp "$(dirname "$0")/../../samples/kitten.bmp" "$Work/kitten.bmp"
PrintX=$((516 + 57 / 2)) PrintY=$((388 + 25 / 2))
Now() { date +%s%N; }

Times=()
for _ in $(seq "$Runs"); do
    (cd "$Work" && exec "$Program") >"$Work/program.log" 2>&1 &
    Pid=$!
    Main=""
    until [[ -n "$Main" ]]; do
        Main=$(xdotool search --onlyvisible --name '^Calendar$' 2>/dev/null | head -n1 || true)
        sleep 0.05
    done
    sleep 0.5
    Start=$(Now)
    xdotool mousemove --window "$Main" "$PrintX" "$PrintY" click 1
    until Dialog=$(xdotool search --onlyvisible --name '^Print Setup$' 2>/dev/null | head -n1) && [[ -n "$Dialog" ]]; do
        :
    done
    End=$(Now)
    Times+=($(((End - Start) / 1000000)))
    xdotool windowfocus --sync "$Dialog" key Escape 2>/dev/null || true
    sleep 0.3
    kill "$Pid" 2>/dev/null || true
    wait "$Pid" 2>/dev/null || true
    Pid=""
done
printf '%s\n' "${Times[@]}" | sort -n | awk '{ T[NR] = $1 } END { printf "first Print, click to dialog: median %d ms of %d (min %d, max %d)\n", T[int((NR + 1) / 2)], NR, T[1], T[NR] }'
