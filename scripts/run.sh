#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, in build/run) and starts it in samples/, so that
# it finds this year's holiday file and kitten.bmp there.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
"$Root/scripts/install-deps.sh"
cmake -S "$Root" -B "$Root/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_WITH_TESTS=OFF >/dev/null
# The program and its print support, which it loads on the first Print.
cmake --build "$Root/build/run" --target Calendar CalendarPrint
cd "$Root/samples"
exec ../build/run/app/Calendar
