#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, running and testing the calendar need.
# Idempotent and quick when everything is present; works as root and through sudo.
#   scripts/install-deps.sh            what building and running need
#   scripts/install-deps.sh --package  also what building and checking the Debian packages need
#   scripts/install-deps.sh --test     also what the tests, sanitizers, fuzzers and benchmarks need
#   scripts/install-deps.sh --virtual-screen  also xvfb and xauth, for running without a graphical session
# Through sudo it runs nothing but "apt-get update", "apt-get install" of what is missing and, after
# installing, "fc-cache" to bring the system's font cache up to date.
set -euo pipefail

Run=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-liberation fontconfig
    libcups2-dev
    libical-dev
    libkf5holidays-dev qtbase5-dev
)
Package=(
    build-essential debhelper dpkg-dev lintian
    # The packages' own tests (debian/tests), which the package test runs.
    autopkgtest
)
Test=(
    clang libclang-rt-14-dev clang-format
    # llvm-symbolizer, which gives the sanitizers' reports their function names and lines.
    llvm
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick
    cups cups-client cups-bsd cups-filters poppler-utils
    desktop-file-utils appstream file libglib2.0-bin
    valgrind hyperfine python3 time
    man-db
    # The screen-reader test's session bus with the AT-SPI bus; and the bus a program started without
    # one would have launched for the display, which the nothing-saved test checks it does not.
    dbus at-spi2-core dbus-x11
    # The end-to-end screen-reader test: the reader, and its speech server speaking with espeak-ng into
    # libao's null driver (libao4 has it built in).
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libao4
)

VirtualScreen=(xvfb xauth)

Wanted=("${Run[@]}")
case "${1:-}" in
    --virtual-screen) Wanted+=("${VirtualScreen[@]}") ;;
    --package) Wanted+=("${Package[@]}") ;;
    --test) Wanted+=("${Package[@]}" "${Test[@]}") ;;
    "") ;;
    *) echo "usage: $0 [--package | --test | --virtual-screen]" >&2; exit 2 ;;
esac

Missing=()
for Name in "${Wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$Name" 2>/dev/null | grep -q "install ok installed"; then
        Missing+=("$Name")
    fi
done
if ((${#Missing[@]} == 0)); then
    exit 0
fi

# Runs COMMAND with debconf's notes on its own set-up left out of its standard error; everything else,
# a question included, comes through. Under sudo, debconf cannot be told to ask nothing where sudo
# allows apt-get alone (passing DEBIAN_FRONTEND through sudo takes a rule with SETENV), so it tries its
# dialog frontend, finds no dialog program and falls back to asking on the terminal, saying so each
# time; and without apt-utils it notes that it configures the packages after unpacking them. apt-get
# is told to hand dpkg its own standard error (Dpkg::Use-Pty=0) rather than a terminal of apt's, which
# would merge the notes into its output.
Quietly()
{
    { "$@" 2>&1 1>&3 3>&- | { grep -v -e '^debconf: unable to initialize frontend' -e '^debconf: (' \
        -e '^debconf: falling back to frontend' -e '^debconf: delaying package configuration' || true; } >&2; } 3>&1
}

echo "Installing: ${Missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    Quietly apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "${Missing[@]}"
    fc-cache -s
else
    # apt-get itself under sudo, so that a sudo rule allowing only apt-get allows this. Any question a
    # package asks while it is set up comes to the terminal.
    sudo apt-get update -qq
    Quietly sudo apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "${Missing[@]}"
    # Fonts installed after fontconfig last wrote the system's cache (some come as dependencies of the
    # print filters) would otherwise make every program that uses fontconfig write a cache of its own
    # into the user's home folder. Only root can write the system's cache. sudo asks for no password
    # again (-n): the one given for apt-get still holds, and a rule that allows apt-get alone refuses
    # this at once.
    sudo -n fc-cache -s 2>/dev/null ||
        echo "install-deps: could not refresh the system's font cache (sudo fc-cache -s);" \
             "programs will keep a font cache in ~/.cache/fontconfig" >&2
fi
