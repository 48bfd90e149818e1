/*
 * Cancels on the print server what a failed hand-over left there, over a fresh connection for each
 * attempt. An attempt first cancels the job of known id, then sweeps the queue for held jobs an
 * unanswered request may have made. The loop ends once the id is cleared and no sweeps are owed,
 * or when Stop is set after the first attempt.
 */
#include "platform/qt/QtJobCancellation.h"

#include "platform/qt/QtSpoolerConnection.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A cancellation the server did not answer is tried again after this long.
constexpr auto RetryPause = std::chrono::milliseconds(500);

void Sweep(http_t* Http, cups_dest_t* Dest, const std::string& Queue, const std::string& JobName, const TLeftover& Left,
           TSilence& Silence)
{
    cups_job_t* Jobs = nullptr;
    Silence.Mark();
    const int Count = cupsGetJobs2(Http, &Jobs, Queue.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
    for (int I = 0; I < Count; ++I) {
        // The second of slack allows for whole-second clocks: for a request sent at 100, a job
        // stamped 99 still matches and one stamped 98 does not.
        if (Jobs[I].state == IPP_JSTATE_HELD && Jobs[I].creation_time + 1 >= Left.CreateSentAt && Jobs[I].title &&
            JobName == Jobs[I].title) {
            Silence.Mark();
            cupsCancelDestJob(Http, Dest, Jobs[I].id);
        }
    }
    cupsFreeJobs(Count, Jobs);
}

} // namespace

void WithdrawLeftover(const TSpoolerAddress& Address, cups_dest_t* Dest, const std::string& Queue,
                      const std::string& JobName, TLeftover& Left, TSilence& Silence, const std::atomic<bool>& Stop)
{
    if ((Left.JobId <= 0 && !Left.CreateSent) || !Dest)
        return;
    int Sweeps = Left.CreateSent ? 3 : 0;
    // A silent server is asked again sooner than a job waits.
    Silence.Bound = std::min(Silence.Bound, std::chrono::milliseconds(Stop.load() ? 1000 : 5000));
    // With Stop perhaps already set, watching it here would end the first attempt's waits at once.
    Silence.Stop = nullptr;
    for (bool First = true; First || !Stop.load(); First = false) {
        if (!First) {
            Silence.Stop = &Stop;
            std::this_thread::sleep_for(RetryPause);
        }
        Silence.Mark();
        const TSpoolerConnection Connection(Address, std::chrono::milliseconds(1000), Silence);
        if (!Connection.Connected())
            continue;
        bool Answered = true;
        if (Left.JobId > 0) {
            Silence.Mark();
            const ipp_status_t Status = cupsCancelDestJob(Connection.Get(), Dest, Left.JobId);
            // A connection that failed or fell silent leaves the id in place, so the next round
            // tries it again.
            Answered = !Silence.GaveUp && httpError(Connection.Get()) == 0;
            if (Answered || Status == IPP_STATUS_ERROR_NOT_FOUND)
                Left.JobId = 0;
        }
        if (Answered && Sweeps > 0) {
            Sweep(Connection.Get(), Dest, Queue, JobName, Left, Silence);
            // A sweep cut off by silence is not counted and is repeated over a new connection.
            if (!Silence.GaveUp)
                --Sweeps;
        }
        if (Left.JobId <= 0 && Sweeps == 0)
            return;
    }
}
