#!/usr/bin/env bash
# Runs a command with the services the tests need, and stops them afterwards:
#  - an X server of its own (Xvfb) on a free display, in DISPLAY;
#  - a private cupsd with a PDF queue (tests/print/private-cupsd.sh), in CUPS_SERVER;
#  - a runtime folder of its own, in XDG_RUNTIME_DIR, when none is set.
# Nothing of the machine's own printers, settings or display is touched. A service that is installed
# but does not start fails the run; one that is not installed is left out, and CALENDAR_MISSING_SPOOLER
# says why, for the print tests' skip reasons.
#   scripts/with-services.sh COMMAND [ARG...]
set -uo pipefail

Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
Root=$(dirname "$Here")
Work=$(mktemp -d "${TMPDIR:-/tmp}/calendar-services.XXXXXX")
XvfbPid=""
# Programs built on GLib (GSettings over dconf, the AT-SPI bus) keep their sockets and shared memory in
# the runtime folder, and without one in ~/.cache: where none is set, the services' folder holds one.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    mkdir -m 700 "$Work/runtime"
    export XDG_RUNTIME_DIR="$Work/runtime"
fi

Stop()
{
    if [[ -n "$XvfbPid" ]]; then
        kill "$XvfbPid" 2>/dev/null
        wait "$XvfbPid" 2>/dev/null
    fi
    if [[ -f "$Work/cups/cupsd.pid" ]]; then
        "$Root/tests/print/private-cupsd.sh" stop "$Work/cups" >/dev/null 2>&1
    fi
    rm -rf "$Work"
}
trap Stop EXIT

# Xvfb: the first free display from 90 on; -displayfd tells which one it took.
if command -v Xvfb >/dev/null; then
    exec 3>"$Work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$Work/xvfb.log" 2>&1 &
    XvfbPid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s "$Work/display" ]] && break
        sleep 0.05
    done
    if [[ -s "$Work/display" ]]; then
        export DISPLAY=":$(head -n1 "$Work/display")"
    else
        echo "with-services: Xvfb did not start; see below" >&2
        cat "$Work/xvfb.log" >&2
        exit 1
    fi
fi

# The private spooler, where the print tests have set it up. cupsd lives in /usr/sbin, which a user's
# PATH often lacks.
if [[ -x "$Root/tests/print/private-cupsd.sh" ]]; then
    if [[ ! -x /usr/sbin/cupsd ]]; then
        export CALENDAR_MISSING_SPOOLER="/usr/sbin/cupsd is not installed (package cups)"
        echo "with-services: $CALENDAR_MISSING_SPOOLER; the print tests will skip" >&2
    elif Server=$("$Root/tests/print/private-cupsd.sh" start "$Work/cups"); then
        export CUPS_SERVER="$Server"
    else
        echo "with-services: the private cupsd did not start" >&2
        exit 1
    fi
fi

"$@"
