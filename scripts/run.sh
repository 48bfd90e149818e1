#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, in build/run) and starts it in samples/, so that
# it finds this year's holiday file and kitten.bmp there.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
# The program needs a graphical session; without one, Qt would end it with a message that blames the
# installation.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "scripts/run.sh: the calendar needs a graphical session, and there is none here (neither DISPLAY" >&2
    echo "nor WAYLAND_DISPLAY is set). Run it from a desktop session, or under a virtual X server:" >&2
    echo "    xvfb-run -a scripts/run.sh      (xvfb-run is in the packages xvfb and xauth)" >&2
    exit 1
fi
"$Root/scripts/install-deps.sh"
cmake -S "$Root" -B "$Root/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_WITH_TESTS=OFF >/dev/null
# The program and its print support, which it loads on the first Print.
cmake --build "$Root/build/run" --target Calendar CalendarPrint
cd "$Root/samples"
exec ../build/run/app/Calendar
