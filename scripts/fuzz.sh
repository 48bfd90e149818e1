#!/usr/bin/env bash
# scripts/fuzz.sh TARGET MINUTES [LIBFUZZER-ARG...]
# Brings the fuzz build up to date, runs the fuzz target TARGET (FuzzIcsDates, FuzzLineReader, ...) for
# MINUTES minutes on a fresh copy of its corpus, build/fuzz/runs/TARGET (the tracked corpus in
# fuzz/corpus/TARGET is only read), and ends with the executions a second. An input that fails lands
# in build/fuzz/runs/TARGET-crashes/, and the exit status is the fuzzer's.
# Each input may take 60 s and 2 GiB (under the sanitizers); later arguments go to libFuzzer as they
# are and win, e.g. -timeout=20 or -jobs=4.
set -euo pipefail

if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh TARGET MINUTES [LIBFUZZER-ARG...]" >&2
    exit 2
fi
Target=$1
Minutes=$2
shift 2

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
if [[ ! -d "fuzz/corpus/$Target" ]]; then
    echo "scripts/fuzz.sh: no fuzz target $Target (fuzz/corpus/$Target does not exist)" >&2
    exit 2
fi
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target "$Target"

Run="build/fuzz/runs/$Target"
Crashes="build/fuzz/runs/$Target-crashes"
rm -rf "$Run"
mkdir -p "$Run" "$Crashes"
cp -r "fuzz/corpus/$Target/." "$Run/"
Log="build/fuzz/runs/$Target.log"

echo "-- $Target for $Minutes min on $Run (log: $Log)"
Status=0
"build/fuzz/fuzz/$Target" -max_total_time=$((Minutes * 60)) -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$Crashes/" "$@" "$Run" >"$Log" 2>&1 || Status=$?

Executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$Log" | tail -n 1)
PerSecond=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$Log" | tail -n 1)
PeakMb=$(sed -n 's/^stat::peak_rss_mb: *//p' "$Log" | tail -n 1)
if [[ $Status -ne 0 ]]; then
    grep -E '^(==[0-9]+==|SUMMARY|artifact_prefix|Test unit written|.*ERROR)' "$Log" || tail -n 30 "$Log"
    echo "$Target: FAILED (exit status $Status) after ${Executions:-?} executions; see $Log and $Crashes/"
    exit "$Status"
fi
echo "$Target: clean, ${Executions:-?} executions in $Minutes min, ${PerSecond:-?} execs/s," \
    "peak ${PeakMb:-?} MB, corpus $(find "$Run" -type f | wc -l) inputs"
