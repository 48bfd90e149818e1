#!/bin/sh
# Runs a screen-reader test when no other one of the same user runs, on this machine: the reader's
# launcher ends every other reader of its user when it starts (and refuses to start beside one without
# --replace), and the test command runs the g++ and the sanitizer suites side by side.
#   one-reader.sh COMMAND [ARG...]
exec flock "/tmp/yearcalendar-screen-reader-$(id -u).lock" "$@"
