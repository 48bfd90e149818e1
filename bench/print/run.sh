#!/usr/bin/env bash
# One Print command against its floor, on a private queue of this script's own, and the table of both:
# median wall time, instructions per command (callgrind), peak resident memory.
#   bench/print/run.sh [BUILD_DIR] [RUNS] [BITMAP]
# BUILD_DIR holds bench/print/PrintBench (default build/dev); RUNS timed commands per program (default 25);
# BITMAP the picture shown and printed (default the samples' kitten.bmp), e.g. a large photograph.
# COUNTED_RUNS in the environment: the commands counted under callgrind per program (default 5).
# The queue is disabled while the benchmark runs: jobs are handed to the spooler and wait there, so
# the filters of earlier jobs take no processor time from later ones, and no PDF is written.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
Build=${1:-$Root/build/dev}
Runs=${2:-25}
Picture=${3:-}
Bench=$Build/bench/print/PrintBench
[[ -x "$Bench" ]] || { echo "no $Bench: build the target PrintBench first" >&2; exit 1; }

Work=$(mktemp -d)
Stop()
{
    if [[ -n "${CUPS_SERVER:-}" ]]; then
        cancel -a >/dev/null 2>&1 || true
    fi
    "$Root/tests/print/private-cupsd.sh" stop "$Work/cups" >/dev/null 2>&1 || true
    rm -rf "$Work"
}
trap Stop EXIT

CUPS_SERVER=$("$Root/tests/print/private-cupsd.sh" start "$Work/cups" 2>"$Work/cupsd.log") ||
    { cat "$Work/cupsd.log" >&2; exit 1; }
export CUPS_SERVER
# cupsdisable lives in /usr/sbin, which a user's PATH often lacks.
/usr/sbin/cupsdisable CalendarPDF
export QT_QPA_PLATFORM=offscreen
# A runtime folder of its own, so Qt neither warns nor makes one in the temporary folder.
export XDG_RUNTIME_DIR="$Work"

# The picture of the samples: the file the Print command checks, and the picture it draws.
Bitmap=$Work/kitten.bmp
if [[ -n "$Picture" ]]; then
    cp "$Picture" "$Bitmap"
elif [[ -f "$Root/samples/kitten.bmp" ]]; then
    cp "$Root/samples/kitten.bmp" "$Bitmap"
else
    cp "$Root/resources/art/default.bmp" "$Bitmap"
fi

declare -A Time Memory Count
for Mode in floor calendar; do
    read -r _ Time[$Mode] Memory[$Mode] < <("$Bench" "$Mode" "$Bitmap" "$Runs")
done
# A second round of times, the other way round, so that neither program always runs on a warmer system.
for Mode in calendar floor; do
    read -r _ Again Peak < <("$Bench" "$Mode" "$Bitmap" "$Runs")
    Time[$Mode]=$(awk -v A="${Time[$Mode]}" -v B="$Again" 'BEGIN { printf "%.2f", (A < B ? A : B) }')
    ((Peak > ${Memory[$Mode]})) && Memory[$Mode]=$Peak
done

if command -v valgrind >/dev/null; then
    # Counts repeat closely but not exactly (the spooler's answers vary in timing and so in polling):
    # the lower of two counts of a few commands each.
    CountedRuns=${COUNTED_RUNS:-5}
    for Mode in floor calendar; do
        Count[$Mode]=0
        for Round in 1 2; do
            valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$Work/callgrind.$Mode.$Round" \
                "$Bench" "$Mode" "$Bitmap" "$CountedRuns" >/dev/null 2>"$Work/valgrind.$Mode.log"
            Total=$(awk '/^(summary|totals):/ { print $2; exit }' "$Work/callgrind.$Mode.$Round")
            PerCommand=$((Total / CountedRuns))
            if ((Count[$Mode] == 0 || PerCommand < Count[$Mode])); then
                Count[$Mode]=$PerCommand
            fi
        done
    done
else
    Count[floor]=0 Count[calendar]=0
fi

printf '%-26s %12s %16s %14s\n' "One Print command" "median ms" "instructions" "peak RSS KiB"
for Mode in floor calendar; do
    printf '%-26s %12s %16s %14s\n' "$Mode" "${Time[$Mode]}" "${Count[$Mode]}" "${Memory[$Mode]}"
done
awk -v C="${Time[calendar]}" -v F="${Time[floor]}" -v IC="${Count[calendar]}" -v IF="${Count[floor]}" \
    -v MC="${Memory[calendar]}" -v MF="${Memory[floor]}" 'BEGIN {
    printf "%-26s %12.3f %16.3f %14.3f\n", "ratio (goal <= 1.15)", C / F, (IF > 0 ? IC / IF : 0), (MF > 0 ? MC / MF : 0)
}'
