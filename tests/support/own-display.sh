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
# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
trap 'StopXvfb; rm -rf "$Work"' EXIT
trap 'exit 143' TERM INT HUP
if ! StartXvfb "$Work"; then
    echo "own-display: Xvfb did not start (above)" >&2
    exit 1
fi
"$@"
