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
# shellcheck source=../tests/support/xvfb.sh
source "$Root/tests/support/xvfb.sh"
# Programs built on GLib (GSettings over dconf, the AT-SPI bus) keep their sockets and shared memory in
# the runtime folder, and without one in ~/.cache: where none is set, the services' folder holds one.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    mkdir -m 700 "$Work/runtime"
    export XDG_RUNTIME_DIR="$Work/runtime"
fi

Stop()
{
    StopXvfb
    if [[ -f "$Work/cups/cupsd.pid" ]]; then
        "$Root/tests/print/private-cupsd.sh" stop "$Work/cups" >/dev/null 2>&1
    fi
    rm -rf "$Work"
}
trap Stop EXIT

# Xvfb, where it is installed.
if command -v Xvfb >/dev/null && ! StartXvfb "$Work"; then
    echo "with-services: Xvfb did not start (above)" >&2
    exit 1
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
