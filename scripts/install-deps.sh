#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, running and testing the calendar need.
# Idempotent and quick when everything is present; works as root and through sudo.
#   scripts/install-deps.sh          what building and running need
#   scripts/install-deps.sh --test   also what the tests, sanitizers, fuzzers and benchmarks need
set -euo pipefail

Run=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-liberation fontconfig
    libcups2-dev
    libical-dev
    libkf5holidays-dev qtbase5-dev
)
Test=(
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick
    cups cups-client cups-bsd cups-filters poppler-utils
    desktop-file-utils appstream dpkg-dev file
    valgrind hyperfine python3 time
    man-db
    # The screen-reader test's session bus with the AT-SPI bus; and the bus a program started without
    # one would have launched for the display, which the nothing-saved test checks it does not.
    dbus at-spi2-core dbus-x11
)

Wanted=("${Run[@]}")
if [[ "${1:-}" == "--test" ]]; then
    Wanted+=("${Test[@]}")
fi

Missing=()
for Package in "${Wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q "install ok installed"; then
        Missing+=("$Package")
    fi
done
if ((${#Missing[@]} == 0)); then
    exit 0
fi

Sudo=()
if [[ $(id -u) -ne 0 ]]; then
    Sudo=(sudo)
fi
echo "Installing: ${Missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${Sudo[@]}" apt-get update -qq
"${Sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${Missing[@]}"
