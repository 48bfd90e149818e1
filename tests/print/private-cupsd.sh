#!/usr/bin/env bash
# A spooler of the tests' own: a cupsd whose configuration, spool, logs, socket and backends all live in
# one folder, reached through CUPS_SERVER. The machine's printers and settings are never touched, and it
# runs as root and as any user alike.
#
#   private-cupsd.sh start DIR [--no-queue] [--queue NAME]
#       Starts the server in DIR (made when missing) and prints the CUPS_SERVER value (its socket)
#       on stdout once it answers. Unless --no-queue is given, adds a PDF queue on A4 paper (default
#       name "CalendarPDF", see add-queue) and makes it the server's default.
#   private-cupsd.sh add-queue SERVER NAME [--raw | --ppd FILE] [-o OPTION=VALUE]...
#       Adds queue NAME, accepting and enabled, to the private server whose CUPS_SERVER value is SERVER,
#       and prints the folder its jobs land in. The queue is a PDF printer (cups-filters' generic PDF
#       driver, or the driver file FILE), so the filter chain runs and options such as "-o PageSize=A5"
#       apply; --raw makes a queue without a driver, whose jobs land exactly as they were submitted.
#   private-cupsd.sh stop DIR
#       Stops the server started in DIR. The folder itself is left for the caller to remove.
#
# Every job of queue NAME lands as the file "job-ID" in the folder capture/NAME next to the socket,
# written by the backend tests/print/capture-backend (device URI "capture:FOLDER"); a file has that
# name only once it is whole.
set -euo pipefail

Usage()
{
    echo "usage: $0 start DIR [--no-queue] [--queue NAME] | add-queue SERVER NAME [--raw | --ppd FILE] [-o OPTION=VALUE]... |" \
        "stop DIR" >&2
    exit 2
}

Say() { echo "private-cupsd: $*" >&2; }

[[ $# -ge 2 ]] || Usage
Command=$1
Dir=$2
shift 2

Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
Ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
# The administration tools live in /usr/sbin, which a user's PATH often lacks.
Tool()
{
    local Name=$1
    shift
    local Path
    for Path in "/usr/sbin/$Name" "/usr/bin/$Name" "/sbin/$Name"; do
        if [[ -x "$Path" ]]; then
            "$Path" "$@"
            return
        fi
    done
    Say "$Name is not installed"
    return 127
}
Cupsd=/usr/sbin/cupsd
System=/usr/lib/cups

AddQueue()
{
    local Server=$1 Queue=$2
    shift 2
    local Raw=0 Options=() Driver=$Ppd
    while [[ $# -gt 0 ]]; do
        case $1 in
        --raw) Raw=1 ;;
        --ppd)
            [[ $# -ge 2 ]] || Usage
            Driver=$2
            shift
            ;;
        -o)
            [[ $# -ge 2 ]] || Usage
            Options+=(-o "$2")
            shift
            ;;
        *) Usage ;;
        esac
        shift
    done
    [[ "$Queue" =~ ^[A-Za-z0-9_-]+$ ]] || { Say "not a queue name: '$Queue'"; return 1; }
    local Root
    Root=$(dirname "$Server")
    [[ -S "$Server" && -f "$Root/cupsd.conf" ]] || { Say "no private server at $Server"; return 1; }

    local Out=$Root/capture/$Queue
    mkdir -p "$Out"
    # As root the backend runs as lp, and writes the file there.
    if [[ $(id -u) -eq 0 ]]; then
        chown lp:lp "$Out"
    fi
    chmod 0755 "$Out"
    local DriverOption=()
    if ((!Raw)); then
        if [[ ! -f "$Driver" ]]; then
            [[ "$Driver" != "$Ppd" ]] || Say "$Driver is missing (package cups-filters)"
            [[ "$Driver" == "$Ppd" ]] || Say "the driver file $Driver is missing"
            return 1
        fi
        DriverOption=(-P "$Driver")
    fi
    # lpadmin warns on every driver that drivers are deprecated; its words matter only when it fails.
    local Said
    if ! Said=$(CUPS_SERVER=$Server Tool lpadmin -p "$Queue" -v "capture:$Out" -E "${DriverOption[@]}" "${Options[@]}" 2>&1); then
        echo "$Said" >&2
        Say "could not add the queue $Queue"
        cat "$Root/log/error_log" >&2 2>/dev/null || true
        return 1
    fi
    echo "$Out"
}

Start()
{
    local Queue=CalendarPDF WithQueue=1
    while [[ $# -gt 0 ]]; do
        case $1 in
        --no-queue) WithQueue=0 ;;
        --queue)
            [[ $# -ge 2 ]] || Usage
            Queue=$2
            shift
            ;;
        *) Usage ;;
        esac
        shift
    done

    [[ -x "$Cupsd" ]] || { Say "$Cupsd is not installed (package cups)"; return 1; }
    mkdir -p "$Dir"
    Dir=$(cd "$Dir" && pwd)
    local Home=$Dir
    if [[ -f "$Dir/cupsd.pid" ]] && kill -0 "$(cat "$Dir/cupsd.pid")" 2>/dev/null; then
        Say "a server already runs in $Dir"
        return 1
    fi

    # As root the filters and the backend run as lp and read the spool, so every folder on the way must
    # be passable for lp. When DIR lies in a folder closed to others (a fresh mktemp folder is), the
    # server's files go to a folder of their own under /tmp instead, which DIR records and stop removes.
    local Root=$Dir
    local AsRoot=0
    [[ $(id -u) -ne 0 ]] || AsRoot=1
    if ((AsRoot)) && ! runuser -u lp -- test -x "$Dir" 2>/dev/null; then
        Root=$(mktemp -d /tmp/calendar-cupsd.XXXXXX)
        echo "$Root" >"$Dir/server-root"
    fi
    chmod 0755 "$Root"
    Dir=$Root
    mkdir -p "$Dir"/{spool,spool/tmp,cache,state,log,ppd,capture}
    if ((AsRoot)); then
        chgrp lp "$Dir/spool" "$Dir/spool/tmp" "$Dir/cache" "$Dir/state"
    fi
    chmod 0775 "$Dir/spool/tmp" "$Dir/cache" "$Dir/state"
    chmod 0710 "$Dir/spool"

    # The server's own programs: the system's filters, daemons and drivers, and one backend, ours.
    local Bin=$Dir/server-bin
    mkdir -p "$Bin/backend"
    local Part
    for Part in filter daemon cgi-bin notifier monitor driver; do
        [[ -e "$System/$Part" ]] && ln -sfn "$System/$Part" "$Bin/$Part"
    done
    # A copy, not a link: as root cupsd runs only programs that root owns and no one else may change.
    install -m 0755 "$Here/capture-backend" "$Bin/backend/capture"

    local Socket=$Dir/cups.sock
    {
        # cupsd drops root for its filters and backends; as a user it runs them as that user.
        if ((AsRoot)); then
            echo "User lp"
            echo "Group lp"
            echo "SystemGroup lpadmin root"
        fi
        cat <<EOF
ServerRoot $Dir
RequestRoot $Dir/spool
TempDir $Dir/spool/tmp
CacheDir $Dir/cache
StateDir $Dir/state
ServerBin $Bin
DataDir /usr/share/cups
AccessLog $Dir/log/access_log
ErrorLog $Dir/log/error_log
PageLog $Dir/log/page_log
Printcap $Dir/printcap
FileDevice No
EOF
    } >"$Dir/cups-files.conf"
    cat >"$Dir/cupsd.conf" <<EOF
Listen $Socket
LogLevel warn
MaxLogSize 0
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
PreserveJobFiles No
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

    # The server stays in the foreground so that its pid is ours to stop; it runs detached from the
    # caller's terminal and output so that a caller reading our stdout is not held open by it. It is
    # not given the caller's X display: run as a user without a session bus, it would have D-Bus
    # launch one for that display, which stays after it and leaves its address in ~/.dbus.
    setsid env -u DISPLAY "$Cupsd" -f -c "$Dir/cupsd.conf" -s "$Dir/cups-files.conf" </dev/null >"$Dir/log/cupsd.out" 2>&1 &
    echo $! >"$Home/cupsd.pid"

    export CUPS_SERVER=$Socket
    local Up=0
    for _ in $(seq 200); do
        if ! kill -0 "$(cat "$Home/cupsd.pid")" 2>/dev/null; then
            break
        fi
        if [[ -S "$Socket" ]] && lpstat -r >/dev/null 2>&1; then
            Up=1
            break
        fi
        sleep 0.05
    done
    if ((!Up)); then
        Say "the server did not come up"
        cat "$Dir/log/cupsd.out" "$Dir/log/error_log" >&2 2>/dev/null || true
        Dir=$Home Stop
        return 1
    fi

    if ((WithQueue)); then
        # On A4 paper: the driver's own default, Letter with half-inch margins, is half a millimetre too
        # short for the calendar in its larger type, which the program then refuses to print.
        if ! AddQueue "$Socket" "$Queue" -o PageSize=A4 >/dev/null || ! Tool lpadmin -d "$Queue" >&2 ||
            ! lpstat -d 2>/dev/null | grep -q ": $Queue\$"; then
            Say "could not set up the queue $Queue"
            Dir=$Home Stop
            return 1
        fi
    fi
    echo "$Socket"
}

Stop()
{
    [[ -f "$Dir/cupsd.pid" ]] || return 0
    local Pid
    Pid=$(cat "$Dir/cupsd.pid")
    if kill -0 "$Pid" 2>/dev/null; then
        kill -TERM "$Pid" 2>/dev/null || true
        for _ in $(seq 100); do
            kill -0 "$Pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$Pid" 2>/dev/null || true
    fi
    rm -f "$Dir/cupsd.pid"
    if [[ -f "$Dir/server-root" ]]; then
        local Root
        Root=$(cat "$Dir/server-root")
        [[ "$Root" == /tmp/calendar-cupsd.* ]] && rm -rf "$Root"
        rm -f "$Dir/server-root"
    fi
}

case $Command in
start) Start "$@" ;;
add-queue)
    [[ $# -ge 1 ]] || Usage
    AddQueue "$Dir" "$@"
    ;;
stop) Stop ;;
*) Usage ;;
esac
