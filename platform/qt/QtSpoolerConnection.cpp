/*
 * Opens one libcups connection, puts its waits under the silence watch and closes it with the
 * object.
 */
#include "platform/qt/QtSpoolerConnection.h"

#include "platform/qt/QtSpoolerSilence.h"

#include <cerrno>

TSpoolerConnection::TSpoolerConnection(const TSpoolerAddress& Address, std::chrono::milliseconds ConnectBound,
                                       TSilence& Silence)
{
    Http = httpConnect2(Address.Server.c_str(), Address.Port, nullptr, AF_UNSPEC,
                        static_cast<http_encryption_t>(Address.Encryption), 1, static_cast<int>(ConnectBound.count()),
                        nullptr);
    // Read right after the attempt, before another library call can overwrite errno.
    Errno = errno;
    // The watch starts only here, so the connecting itself is limited by ConnectBound alone.
    if (Http)
        WatchSilence(Http, Silence);
}

TSpoolerConnection::~TSpoolerConnection()
{
    if (Http)
        httpClose(Http);
}
