#!/usr/bin/env bash
# Runs a QTest program for ctest. QTest ends with status 0 when every function passed or skipped; a run
# that skipped anything ends here with status 77 instead, which ctest shows as skipped. A failure stays
# a failure whatever else was skipped.
#   RunQtTest.sh PROGRAM [ARG...]
set -uo pipefail
Log=$(mktemp)
# Qt's file dialog keeps its history in the user's settings folder: each run gets one of its own, so a
# test neither reads what the developer's own runs left there nor writes into it.
Settings=$(mktemp -d)
trap 'rm -f "$Log"; rm -rf "$Settings"' EXIT
export XDG_CONFIG_HOME="$Settings"
"$@" 2>&1 | tee "$Log"
Status=${PIPESTATUS[0]}
if [[ $Status -eq 0 ]] && grep -q '^SKIP   : ' "$Log"; then
    exit 77
fi
# QTest's status counts the failures: 77 of them must not read as a skip.
[[ $Status -ne 77 ]] || Status=1
exit "$Status"
