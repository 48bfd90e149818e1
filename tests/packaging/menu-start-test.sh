#!/usr/bin/env bash
# The desktop entry, started as a menu starts it (GLib's launcher, gio launch, which reads Exec as the
# desktop entry rules say), starts the program in ~/Calendar when that folder exists, and in the home
# folder otherwise. A stand-in "yearcalendar" first on PATH writes down the folder it was started in.
#   menu-start-test.sh DESKTOP-ENTRY
# Exit status 77 means skipped (no gio).
set -euo pipefail
Entry=$(realpath "$1")
if ! command -v gio >/dev/null; then
    echo "SKIP: gio is not installed (package libglib2.0-bin)"
    exit 77
fi
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
mkdir "$Work/bin"
cat >"$Work/bin/yearcalendar" <<'STANDIN'
#!/bin/sh
pwd >"$STARTED_IN.part" && mv "$STARTED_IN.part" "$STARTED_IN"
STANDIN
chmod +x "$Work/bin/yearcalendar"

Fail=0
# Case HOME-NAME SETUP WANT: HOME is $Work/HOME-NAME, SETUP is run in it first, WANT is the folder the
# program must start in, relative to HOME ("." for HOME itself).
Case()
{
    local Home="$Work/$1" Setup=$2 Want=$3
    mkdir -p "$Home"
    (cd "$Home" && eval "$Setup")
    local Started="$Work/started-in"
    rm -f "$Started"
    # Started from / with a bare environment: the entry itself must choose the folder.
    (cd / && env -i PATH="$Work/bin:/usr/bin:/bin" HOME="$Home" STARTED_IN="$Started" gio launch "$Entry") ||
        { echo "FAIL: gio launch failed for $1 ($Setup)"; Fail=1; return; }
    for _ in $(seq 100); do
        [[ -f "$Started" ]] && break
        sleep 0.05
    done
    local Got
    Got=$(cat "$Started" 2>/dev/null || echo "(the program was not started)")
    local Expected
    Expected=$(cd "$Home/$Want" && pwd)
    if [[ "$Got" == "$Expected" ]]; then
        echo "ok: $1 with '$Setup': started in $Got"
    else
        echo "FAIL: $1 with '$Setup': started in $Got, not in $Expected"
        Fail=1
    fi
}

Case with-folder      'mkdir Calendar'                       Calendar
Case without-folder   ':'                                    .
Case folder-is-a-file 'touch Calendar'                       .
Case 'with space'     'mkdir Calendar'                       Calendar
Case linked           'mkdir -p elsewhere/pictures && ln -s elsewhere/pictures Calendar' Calendar
exit $Fail
