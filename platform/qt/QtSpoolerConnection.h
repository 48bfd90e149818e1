#pragma once
// A connection of the hand-over's own to the print server, its waits watched for silence.

#include <chrono>
#include <string>

#include <cups/cups.h>

struct TSilence;

// Where a job goes, as libcups on the window's thread was set when the page was finished (libcups
// keeps its server setting per thread, so it is read there, not on the submitting thread).
struct TSpoolerAddress
{
    std::string Server; // cupsServer(): a host name, host:port, or the path of a local socket
    int Port = 631;     // ippPort()
    int Encryption = 0; // cupsEncryption(), an http_encryption_t
};

// One connection, closed when the object ends.
class TSpoolerConnection
{
public:
    // Connects to Address, waiting ConnectBound at most; the connection's later waits are watched by
    // Silence, which must outlive it. Connected() is false when the server could not be reached, and
    // ConnectError() then holds errno of the attempt.
    TSpoolerConnection(const TSpoolerAddress& Address, std::chrono::milliseconds ConnectBound, TSilence& Silence);
    ~TSpoolerConnection();
    TSpoolerConnection(const TSpoolerConnection&) = delete;
    TSpoolerConnection& operator=(const TSpoolerConnection&) = delete;

    bool Connected() const { return Http != nullptr; }
    int ConnectError() const { return Errno; }
    http_t* Get() const { return Http; }

private:
    http_t* Http = nullptr;
    int Errno = 0;
};
