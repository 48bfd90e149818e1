#!/usr/bin/env bash
# Start-up to the first calendar on screen, against two floors, under the offscreen platform: median wall
# time (hyperfine), instructions (callgrind) and peak resident memory (/usr/bin/time) of each process.
# The floor shows the same first screen as plainly as Qt allows; the bare window is one window with one
# button, what any Qt program with a window pays.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds bench/startup/StartupBench, StartupFloor and BareWindow (default build/dev; a Release
# or RelWithDebInfo build); RUNS timed starts per program (default 60).
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
Build=$(cd "${1:-$Root/build/dev}" && pwd)
Runs=${2:-60}
declare -A Program=([bare]="$Build/bench/startup/BareWindow" [floor]="$Build/bench/startup/StartupFloor"
    [calendar]="$Build/bench/startup/StartupBench")
Modes=(bare floor calendar)
for Mode in "${Modes[@]}"; do
    [[ -x "${Program[$Mode]}" ]] ||
        { echo "no ${Program[$Mode]}: build StartupBench, StartupFloor and BareWindow first" >&2; exit 1; }
done

# The program starts in a folder holding this year's holiday file, as in samples/, so no dialog comes up.
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
Year=$(date +%Y)
printf '01/01\n01/05\n09/08\n25/12\n' >"$Work/hols$Year.txt"
cd "$Work"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$Work"

declare -A Time Count Memory
for Mode in "${Modes[@]}"; do
    hyperfine -N --warmup 5 --runs "$Runs" --export-json "$Work/$Mode.json" "${Program[$Mode]}" >/dev/null
    Time[$Mode]=$(python3 -c 'import json,sys; print("%.1f" % (1000 * json.load(open(sys.argv[1]))["results"][0]["median"]))' "$Work/$Mode.json")

    valgrind --tool=callgrind --callgrind-out-file="$Work/callgrind.$Mode" "${Program[$Mode]}" >/dev/null 2>&1
    Count[$Mode]=$(awk '/^(summary|totals):/ { print $2; exit }' "$Work/callgrind.$Mode")

    # The median of nine peaks.
    Memory[$Mode]=$(for _ in $(seq 9); do
        /usr/bin/time -f '%M' "${Program[$Mode]}" 2>&1 >/dev/null | tail -n1
    done | sort -n | sed -n 5p)
done

declare -A Name=([bare]="bare window" [floor]="floor" [calendar]="calendar")
printf '%-38s %12s %16s %14s\n' "Start-up to the first calendar" "median ms" "instructions" "peak RSS KiB"
for Mode in "${Modes[@]}"; do
    printf '%-38s %12s %16s %14s\n' "${Name[$Mode]}" "${Time[$Mode]}" "${Count[$Mode]}" "${Memory[$Mode]}"
done
Ratio()
{
    awk -v Label="$2" -v T="${Time[calendar]}" -v TF="${Time[$1]}" -v I="${Count[calendar]}" -v IF="${Count[$1]}" \
        -v M="${Memory[calendar]}" -v MF="${Memory[$1]}" 'BEGIN {
        printf "%-38s %12.3f %16.3f %14.3f\n", Label, T / TF, I / IF, M / MF
    }'
}
Ratio floor "ratio to the floor (goal <= 1.10)"
Ratio bare "ratio to the bare window (goal <= 1.60)"
