/*
 * Holds one CUPS destination and its attributes between jobs: a repeated key is answered without a
 * request, a new one frees the old pair first.
 */
#include "platform/qt/QtDestinationCache.h"

#include "platform/qt/QtSpoolerSilence.h"

TQtDestinationCache::~TQtDestinationCache()
{
    Clear();
}

void TQtDestinationCache::Clear()
{
    if (Attributes)
        cupsFreeDestInfo(Attributes);
    if (Destination)
        cupsFreeDests(1, Destination);
    Attributes = nullptr;
    Destination = nullptr;
    Kept.clear();
}

TQtDestinationCache::TAnswer TQtDestinationCache::Find(http_t* Http, const std::string& Key, const std::string& Name,
                                                       const std::string& Instance, TSilence& Silence)
{
    // The pointers are tested too, since an empty Key would equal a cleared Kept.
    if (Kept == Key && Destination && Attributes)
        return TAnswer::Found;
    Clear();
    Silence.Mark();
    Destination = cupsGetNamedDest(Http, Name.c_str(), Instance.empty() ? nullptr : Instance.c_str());
    if (!Destination) {
        // Null alone is ambiguous; it means a missing queue only if the wait, connection and last
        // request all went well.
        if (!Silence.GaveUp && httpError(Http) == 0 && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return TAnswer::NoSuchPrinter;
        return TAnswer::Failed;
    }
    Silence.Mark();
    Attributes = cupsCopyDestInfo(Http, Destination);
    if (!Attributes) {
        Clear();
        return TAnswer::Failed;
    }
    // Set last, so a key is never kept without both pointers.
    Kept = Key;
    return TAnswer::Found;
}
