#!/usr/bin/env bash
# The program maps no print library: its print helper, a program of its own, brings them.
#   print-helper-check.sh PROGRAM HELPER
set -euo pipefail
Program=$1
Helper=$2
Fail=0
ProgramLibraries=$(ldd "$Program")
HelperLibraries=$(ldd "$Helper")
for Library in libQt6PrintSupport libcups; do
    if grep -q "$Library" <<<"$ProgramLibraries"; then
        echo "FAIL: $Program links $Library"
        Fail=1
    fi
    if ! grep -q "$Library" <<<"$HelperLibraries"; then
        echo "FAIL: $Helper does not link $Library"
        Fail=1
    fi
done
exit $Fail
