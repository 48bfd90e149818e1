#!/usr/bin/env bash
# Runs a command with an accessibility bridge switched on, as it is while a screen reader runs: under the
# X server in DISPLAY, on a session bus of its own (dbus-run-session, ended with the command) that has
# the AT-SPI bus started, and with Qt told to keep its bridge on whether or not a reader is listening.
# Where one of these is missing the command runs under the offscreen platform instead, with
# CALENDAR_NO_ACCESSIBILITY_BRIDGE saying why, so that what needs the bridge can skip with the reason.
#   with-accessibility-bus.sh COMMAND [ARG...]
set -uo pipefail

Launcher=/usr/libexec/at-spi-bus-launcher
Missing=""
if [[ -z "${DISPLAY:-}" ]]; then
    Missing="no X server (DISPLAY is unset)"
elif ! command -v dbus-run-session >/dev/null || ! command -v dbus-send >/dev/null; then
    Missing="dbus-run-session or dbus-send is not installed (package dbus)"
elif [[ ! -x "$Launcher" ]]; then
    Missing="$Launcher is not installed (package at-spi2-core)"
fi
if [[ -n "$Missing" ]]; then
    export CALENDAR_NO_ACCESSIBILITY_BRIDGE="$Missing" QT_QPA_PLATFORM=offscreen
    exec "$@"
fi

# The AT-SPI bus and GLib's settings keep their sockets in the runtime folder, and without one in
# ~/.cache: where none is set, the command gets one of its own, removed after it.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    Runtime=$(mktemp -d "${TMPDIR:-/tmp}/calendar-runtime.XXXXXX")
    trap 'rm -rf "$Runtime"' EXIT
    export XDG_RUNTIME_DIR="$Runtime"
fi

# The AT-SPI bus is started on demand, by the first call to its service.
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
        export CALENDAR_NO_ACCESSIBILITY_BRIDGE="the AT-SPI bus did not start"
    export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    exec "$@"' bash "$@" 2> >(grep -v -e "Failed to set fd limit" -e "Activating service name" -e "Successfully activated service" -e "SpiRegistry daemon is running" >&2)
