#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, in build/run) and starts it in samples/, so that
# it finds this year's holiday file and kitten.bmp there. Without a graphical session (a server, a
# container) it starts the program on a virtual screen of xvfb-run's, installing xvfb and xauth first
# where they are missing: the window is not seen there, and the program runs until Ctrl+C ends it.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
Virtual=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "scripts/run.sh: there is no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set):" >&2
    echo "the calendar runs on a virtual screen, where its window cannot be seen, until Ctrl+C ends it." >&2
    "$Root/scripts/install-deps.sh" --virtual-screen
    Virtual=(xvfb-run -a)
else
    "$Root/scripts/install-deps.sh"
fi
cmake -S "$Root" -B "$Root/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_WITH_TESTS=OFF >/dev/null
# The program and its print helper, which it starts on the first Print.
cmake --build "$Root/build/run" --target Calendar PrintHelper
cd "$Root/samples"
exec "${Virtual[@]}" ../build/run/app/Calendar
