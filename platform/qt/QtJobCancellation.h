#pragma once
// Withdrawing what a failed hand-over left on the print server.

#include <atomic>
#include <ctime>
#include <string>

#include <cups/cups.h>

struct TSilence;
struct TSpoolerAddress;

// What a failure leaves on the server to withdraw: a job of known id, or a request sent whole and not
// answered (the server may yet make the job, held, when it comes back).
struct TLeftover
{
    int JobId = 0;
    bool CreateSent = false;
    std::time_t CreateSentAt = 0;
};

// Cancels Left (the job of destination Dest, on the queue Queue of the server at Address, listed by the
// server as JobName), trying until the server answers or Stop is set; Left.JobId is 0 once the job is
// withdrawn. A request sent whole and not answered may still make its (held) job once the server comes
// back: the held jobs of this user on the queue, of this job's name, made since then are swept, a few
// times over, since the server may read the abandoned request after the sweep's. The first attempt is made even when
// Stop is already set, later ones only while it is not, and their waits (watched by Silence, which this bounds more
// tightly) end when it is.
void WithdrawLeftover(const TSpoolerAddress& Address, cups_dest_t* Dest, const std::string& Queue,
                      const std::string& JobName, TLeftover& Left, TSilence& Silence, const std::atomic<bool>& Stop);
