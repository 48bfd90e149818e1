#!/usr/bin/env bash
# A spooler of the tests' own: a cupsd whose configuration, spool, logs and socket all live in one
# folder, reached through CUPS_SERVER. The machine's printers and settings are never touched.
#
#   private-cupsd.sh start DIR [--no-queue] [--queue NAME]
#       Starts the server in DIR (made when missing) and prints the CUPS_SERVER value (its socket)
#       on stdout once it answers. Unless --no-queue is given, adds a PDF queue (default name
#       "CalendarPDF") and makes it the server's default.
#   private-cupsd.sh stop DIR
#       Stops the server started in DIR. The folder itself is left for the caller to remove.
#
# The PDFs land where the PDF backend puts them: the "Out" folder of the system's cups-pdf.conf,
# which is the job owner's home PDF folder. The backend runs only as root.
set -euo pipefail

Usage()
{
    echo "usage: $0 start DIR [--no-queue] [--queue NAME] | stop DIR" >&2
    exit 2
}

Say() { echo "private-cupsd: $*" >&2; }

[[ $# -ge 2 ]] || Usage
Command=$1
Dir=$2
shift 2

Ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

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

    command -v cupsd >/dev/null || { Say "cupsd is not installed"; return 1; }
    mkdir -p "$Dir"
    Dir=$(cd "$Dir" && pwd)
    local Home=$Dir
    if [[ -f "$Dir/cupsd.pid" ]] && kill -0 "$(cat "$Dir/cupsd.pid")" 2>/dev/null; then
        Say "a server already runs in $Dir"
        return 1
    fi

    # The filters run as lp and read the spool, so every folder on the way must be passable for lp.
    # When DIR lies in a folder closed to others (a fresh mktemp folder is), the server's files go to
    # a folder of their own under /tmp instead, which DIR records and stop removes.
    local Root=$Dir
    if [[ $(id -u) -eq 0 ]] && ! runuser -u lp -- test -x "$Dir" 2>/dev/null; then
        Root=$(mktemp -d /tmp/calendar-cupsd.XXXXXX)
        echo "$Root" >"$Dir/server-root"
    fi
    chmod 0755 "$Root"
    Dir=$Root
    mkdir -p "$Dir"/{spool,spool/tmp,cache,state,log,ppd}
    chgrp lp "$Dir/spool" "$Dir/spool/tmp" "$Dir/cache" "$Dir/state" 2>/dev/null || true
    chmod 0775 "$Dir/spool/tmp" "$Dir/cache" "$Dir/state"
    chmod 0710 "$Dir/spool"

    local Socket=$Dir/cups.sock
    cat >"$Dir/cups-files.conf" <<EOF
User lp
Group lp
SystemGroup lpadmin root
ServerRoot $Dir
RequestRoot $Dir/spool
TempDir $Dir/spool/tmp
CacheDir $Dir/cache
StateDir $Dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $Dir/log/access_log
ErrorLog $Dir/log/error_log
PageLog $Dir/log/page_log
Printcap $Dir/printcap
FileDevice No
EOF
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
    # caller's terminal and output so that a caller reading our stdout is not held open by it.
    setsid cupsd -f -c "$Dir/cupsd.conf" -s "$Dir/cups-files.conf" </dev/null >"$Dir/log/cupsd.out" 2>&1 &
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
        if ! lpadmin -p "$Queue" -v cups-pdf:/ -E -P "$Ppd" -o pdftops-renderer-default=pdftocairo >&2 ||
            ! lpadmin -d "$Queue" >&2 ||
            ! lpstat -d 2>/dev/null | grep -q ": $Queue\$"; then
            Say "could not set up the queue $Queue"
            cat "$Dir/log/error_log" >&2 2>/dev/null || true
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
stop) Stop ;;
*) Usage ;;
esac
