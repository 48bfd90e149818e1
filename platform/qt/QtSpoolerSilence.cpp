#include "platform/qt/QtSpoolerSilence.h"

// The default connection of the calling thread. Part of libcups' private interface (exported, and used
// by libcups' own tools): the public API offers no other way to set the timeout callback of the
// connection that Qt's print dialog waits on, and without one such a wait has no end.
extern "C" http_t* _cupsConnect(void);

namespace {

constexpr auto Tick = std::chrono::milliseconds(250);

int KeepWaiting(http_t*, void* Data)
{
    auto& Silence = *static_cast<TSilence*>(Data);
    // Once given up, the rest of the operation is too: libcups follows a failed request with others
    // (a retry, the default printer), and each would otherwise wait the whole bound again.
    if (Silence.GaveUp)
        return 0;
    const TSilence::TClock::time_point Now = TSilence::TClock::now();
    // The first call after Mark belongs to the silence Mark began, however late it comes (libcups
    // waits a second for the server's go-ahead before it calls back at all).
    if (!Silence.Fresh && Now - Silence.LastCall > Tick * 3 / 2)
        Silence.Since = Now - Tick;
    Silence.Fresh = false;
    Silence.LastCall = Now;
    if ((Silence.Stop && Silence.Stop->load()) || Now - Silence.Since >= Silence.Bound) {
        Silence.GaveUp = true;
        return 0;
    }
    return 1;
}

thread_local TSilence DefaultSilence;

} // namespace

void WatchSilence(http_t* Http, TSilence& Silence)
{
    httpSetTimeout(Http, SilenceTickSeconds, KeepWaiting, &Silence);
}

void WatchDefaultConnection(TSilence& Silence)
{
    if (http_t* Http = _cupsConnect())
        WatchSilence(Http, Silence);
}

void BoundDefaultConnection()
{
    if (http_t* Http = _cupsConnect()) {
        // A wait given up stays given up until DefaultConnectionGaveUp is asked: the steps after it
        // would otherwise each wait the whole bound again.
        const bool GaveUp = DefaultSilence.GaveUp;
        DefaultSilence.Bound = SpoolerAnswerBound;
        DefaultSilence.Mark();
        DefaultSilence.GaveUp = GaveUp;
        WatchSilence(Http, DefaultSilence);
    }
}

bool DefaultConnectionGaveUp()
{
    const bool GaveUp = DefaultSilence.GaveUp;
    DefaultSilence.GaveUp = false;
    return GaveUp;
}
