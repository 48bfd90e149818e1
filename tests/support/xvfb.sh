# An X server of the caller's own, for scripts/with-services.sh and tests/support/own-display.sh, which
# source this file.
# StartXvfb FOLDER: starts Xvfb on a free display (-displayfd tells which one it took), its log in
# FOLDER, and exports DISPLAY; returns 1, with the log on standard error, when it does not start.
# StopXvfb: ends it, if it was started.
XvfbPid=""
StartXvfb()
{
    local Folder=$1 DisplayFd
    # A descriptor of its own for -displayfd, so that none the caller holds open is taken.
    exec {DisplayFd}>"$Folder/display"
    Xvfb -displayfd "$DisplayFd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$Folder/xvfb.log" 2>&1 &
    XvfbPid=$!
    exec {DisplayFd}>&-
    local Try
    for Try in $(seq 200); do
        [[ -s "$Folder/display" ]] && break
        sleep 0.05
    done
    if [[ ! -s "$Folder/display" ]]; then
        echo "Xvfb did not start; its log:" >&2
        cat "$Folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$Folder/display")"
}
StopXvfb()
{
    if [[ -n "$XvfbPid" ]]; then
        kill "$XvfbPid" 2>/dev/null
        wait "$XvfbPid" 2>/dev/null
        XvfbPid=""
    fi
}
