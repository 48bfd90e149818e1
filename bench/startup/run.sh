#!/usr/bin/env bash
# Start-up to the first calendar on screen, against its floor, under the offscreen platform: median wall
# time (hyperfine), instructions (callgrind) and peak resident memory (/usr/bin/time) of each process.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds bench/startup/StartupBench and StartupFloor (default build/dev; a Release or
# RelWithDebInfo build); RUNS timed starts per program (default 60).
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
Build=$(cd "${1:-$Root/build/dev}" && pwd)
Runs=${2:-60}
declare -A Program=([floor]="$Build/bench/startup/StartupFloor" [calendar]="$Build/bench/startup/StartupBench")
for Mode in floor calendar; do
    [[ -x "${Program[$Mode]}" ]] || { echo "no ${Program[$Mode]}: build StartupBench and StartupFloor first" >&2; exit 1; }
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
for Mode in floor calendar; do
    hyperfine -N --warmup 5 --runs "$Runs" --export-json "$Work/$Mode.json" "${Program[$Mode]}" >/dev/null
    Time[$Mode]=$(python3 -c 'import json,sys; print("%.1f" % (1000 * json.load(open(sys.argv[1]))["results"][0]["median"]))' "$Work/$Mode.json")

    valgrind --tool=callgrind --callgrind-out-file="$Work/callgrind.$Mode" "${Program[$Mode]}" >/dev/null 2>&1
    Count[$Mode]=$(awk '/^(summary|totals):/ { print $2; exit }' "$Work/callgrind.$Mode")

    # The median of nine peaks.
    Memory[$Mode]=$(for _ in $(seq 9); do
        /usr/bin/time -f '%M' "${Program[$Mode]}" 2>&1 >/dev/null | tail -n1
    done | sort -n | sed -n 5p)
done

printf '%-30s %12s %16s %14s\n' "Start-up to the first calendar" "median ms" "instructions" "peak RSS KiB"
for Mode in floor calendar; do
    printf '%-30s %12s %16s %14s\n' "$Mode" "${Time[$Mode]}" "${Count[$Mode]}" "${Memory[$Mode]}"
done
awk -v T="${Time[calendar]}" -v TF="${Time[floor]}" -v I="${Count[calendar]}" -v IF="${Count[floor]}" \
    -v M="${Memory[calendar]}" -v MF="${Memory[floor]}" 'BEGIN {
    printf "%-30s %12.3f %16.3f %14.3f\n", "ratio (goal <= 1.10)", T / TF, I / IF, M / MF
}'
