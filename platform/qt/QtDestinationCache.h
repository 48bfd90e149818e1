#pragma once
// What the server said of the last printer a job went to (its destination and the attributes the
// destination API needs), kept by the printer object for the next job: asking for them again costs more
// than the job itself.

#include <memory>
#include <mutex>
#include <string>

#include <cups/cups.h>

struct TSilence;

class TQtDestinationCache
{
public:
    TQtDestinationCache() = default;
    ~TQtDestinationCache();
    TQtDestinationCache(const TQtDestinationCache&) = delete;
    TQtDestinationCache& operator=(const TQtDestinationCache&) = delete;

    // A hand-over holds Lock for the whole of its use of the cache, from Find to its last use of Info().
    // Only one hand-over runs at a time, so it is never contended; it orders each hand-over's use after
    // the one before, on whatever thread each ran.
    std::mutex Lock;

    enum class TAnswer
    {
        Found,
        NoSuchPrinter, // asked by name, the server answered a missing queue with nothing
        Failed,        // the request failed: the connection, the server, or the wait (Silence.GaveUp)
    };
    // Makes Dest() and Info() those of the queue Name (instance Instance, empty for none) on the server
    // Key stands for: the ones kept when Key is the last one's, else asked for on Http (each wait
    // watched by Silence, marked afresh before each request). Whatever was kept is dropped first when
    // Key differs, and when the answer is not Found.
    TAnswer Find(http_t* Http, const std::string& Key, const std::string& Name, const std::string& Instance,
                 TSilence& Silence);
    // Drops what is kept: the next Find asks the server again.
    void Clear();

    cups_dest_t* Dest() const { return Destination; }
    cups_dinfo_t* Info() const { return Attributes; }

private:
    std::string Kept; // the Key of what is kept: server, port and printer
    cups_dest_t* Destination = nullptr;
    cups_dinfo_t* Attributes = nullptr;
};
