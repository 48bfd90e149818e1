# What the end-to-end print scripts share; each sources it first. The scripts set Program (the program
# to run) and Work (a folder of their own); StartProgram sets Year, JobsBefore and Pid, which the waits
# read.

Skip() { echo "SKIP: $*"; exit 77; }
Fail() { echo "FAIL: $*" >&2; exit 1; }

# Skips unless there are an X server in DISPLAY, a private queue in CUPS_SERVER and every TOOL.
NeedDisplayQueueAndTools()
{
    [[ -n "${DISPLAY:-}" ]] || Skip "DISPLAY is not set: run through scripts/with-services.sh"
    [[ -z "${CALENDAR_MISSING_SPOOLER:-}" ]] || Skip "$CALENDAR_MISSING_SPOOLER"
    [[ -n "${CUPS_SERVER:-}" ]] || Skip "CUPS_SERVER is not set: run through scripts/with-services.sh"
    local Tool
    for Tool in "$@"; do
        command -v "$Tool" >/dev/null || Skip "$Tool is not installed"
    done
}

# WaitFor WHAT SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds. Fails, with
# what the program wrote, when the program has ended or SECONDS have passed.
WaitFor()
{
    local What=$1 Seconds=$2
    shift 2
    local Deadline=$((SECONDS + Seconds))
    until "$@"; do
        kill -0 "$Pid" 2>/dev/null || Fail "the program ended; it wrote: $(cat "$Work/program.log")"
        ((SECONDS < Deadline)) || Fail "timed out waiting for $What; the program wrote: $(cat "$Work/program.log")"
        sleep 0.1
    done
}

# The jobs on any queue of the server, one a line, sorted.
Jobs() { lpstat -W all -o | awk '{print $1}' | sort; }

# WaitForCapturedPage JOBS-BEFORE: waits for the job that is not in JOBS-BEFORE (a list from Jobs) to
# appear and complete, and sets Job to it and Pdf to the file the private queue's backend wrote for it,
# whole, into the folder its device URI names.
WaitForCapturedPage()
{
    local Before=$1
    NewJob() { Job=$(comm -13 <(echo "$Before") <(Jobs) | head -n1) && [[ -n "$Job" ]]; }
    WaitFor "a job on the queue" 20 NewJob
    Completed() { lpstat -W completed -o | awk '{print $1}' | grep -qx "$Job"; }
    WaitFor "job $Job to complete" 30 Completed
    local Out
    Out=$(lpstat -v "${Job%-*}" | sed -n 's/^device for [^:]*: capture:\(\/\/\)\?//p')
    Pdf="$Out/job-${Job##*-}"
    [[ -n "$Out" && -f "$Pdf" ]] || Fail "job $Job completed, but no file $Pdf"
}

# Starts the program in Work, which first gets this year's holidays, so that no file dialog opens, and
# the picture file the Print command checks (the page shows the window's picture, not this one). Sets
# Year, JobsBefore (the jobs before the start) and Pid; what the program writes goes to
# Work/program.log.
StartProgram()
{
    Year=$(date +%Y)
    printf '01/01\n25/12\n' >"$Work/hols$Year.txt"
    convert -size 160x100 'xc:rgb(0,160,0)' "BMP3:$Work/kitten.bmp"
    JobsBefore=$(Jobs)
    (cd "$Work" && exec "$Program") >"$Work/program.log" 2>&1 &
    Pid=$!
}

# Ends the program if StartProgram started it and it still runs; for the scripts' exit traps.
StopProgram()
{
    if [[ -n "${Pid:-}" ]]; then
        kill "$Pid" 2>/dev/null || true
        wait "$Pid" 2>/dev/null || true
    fi
}
