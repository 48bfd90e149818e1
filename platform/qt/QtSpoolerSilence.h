#pragma once
// How long libcups may wait on a silent print server: each connection's waits are watched through its
// timeout callback and given up after SpoolerAnswerBound of silence, or at once when a stop is asked for.

#include <atomic>
#include <chrono>

#include <cups/cups.h>

// The longest the spooler may stay silent while a job is handed to it, and while Print or the set-up
// dialog asks it something. 30 s: a server that answers at all answers a request in well under a
// second, a network printer waking from sleep takes some 10 to 20 s, and libcups itself waits 30 s for a
// connection; past that the user is better told than kept waiting. Tests shorten it in-process.
inline std::chrono::milliseconds SpoolerAnswerBound{30000};

// How often a silent wait looks at the clock and at the wish to stop, in the seconds libcups takes.
inline constexpr double SilenceTickSeconds = 0.25;

// The silence on one connection, as its timeout callback sees it. libcups calls the callback each time
// a wait has lasted SilenceTickSeconds with nothing sent or received; calls a tick apart belong to one
// silence, a longer gap means the server answered in between. Mark starts a new silence before each step.
struct TSilence
{
    using TClock = std::chrono::steady_clock;
    std::chrono::milliseconds Bound{30000};
    const std::atomic<bool>* Stop = nullptr;
    TClock::time_point Since = TClock::now();
    TClock::time_point LastCall = TClock::now();
    bool GaveUp = false;
    bool Fresh = true;

    void Mark()
    {
        Since = LastCall = TClock::now();
        GaveUp = false;
        Fresh = true;
    }
};

// Watches Http's waits with Silence (which must outlive the connection's use).
void WatchSilence(http_t* Http, TSilence& Silence);

// Watches the waits of this thread's default libcups connection with Silence, connecting when there is
// no connection yet.
void WatchDefaultConnection(TSilence& Silence);

// Bounds every wait of this thread's default libcups connection (the one Qt's print dialog and
// QPrinterInfo use) by SpoolerAnswerBound of silence, through the connection's timeout callback. libcups
// makes that connection anew when the server changes or closes it, so this is called right before each
// use that may wait. Connects when there is no connection yet. Once a wait was given up, every later one
// is given up at once until DefaultConnectionGaveUp is called.
void BoundDefaultConnection();
// True when a wait on this thread's default connection was given up since the last call; clears it.
bool DefaultConnectionGaveUp();
