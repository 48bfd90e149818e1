#!/usr/bin/env bash
# Runs a command on an X server of its own, so that tests that drive a real window (focus, key presses,
# screenshots) can run side by side instead of taking turns on the one display of scripts/with-services.sh.
# Where no display is given (DISPLAY unset: the services are not running) the command runs as it is and
# skips as it would; where one is, a private Xvfb takes its place for the command.
#   own-display.sh COMMAND [ARG...]
set -uo pipefail

if [[ -z "${DISPLAY:-}" ]] || ! command -v Xvfb >/dev/null; then
    exec "$@"
fi
Work=$(mktemp -d "${TMPDIR:-/tmp}/calendar-display.XXXXXX")
XvfbPid=""
Stop()
{
    if [[ -n "$XvfbPid" ]]; then
        kill "$XvfbPid" 2>/dev/null
        wait "$XvfbPid" 2>/dev/null
    fi
    rm -rf "$Work"
}
trap Stop EXIT
trap 'exit 143' TERM INT HUP

# The first free display; -displayfd tells which one it took.
exec 3>"$Work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$Work/xvfb.log" 2>&1 &
XvfbPid=$!
exec 3>&-
for _ in $(seq 200); do
    [[ -s "$Work/display" ]] && break
    sleep 0.05
done
if [[ ! -s "$Work/display" ]]; then
    echo "own-display: Xvfb did not start; its log:" >&2
    cat "$Work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$Work/display")"
"$@"
