// Feeds arbitrary bytes to the bitmap reader: it must either return a picture or throw TBitmapError,
// never crash, read out of bounds or allocate far beyond what the bytes describe.

#include "platform/Errors.h"
#include "platform/qt/QtBitmapReader.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* /*Argc*/, char*** /*Argv*/)
{
    // Decoding needs no platform plugin; keep Qt's allocation limit small so that the checks in front of
    // Qt, not Qt's own limit, are what stops an oversized claim.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    try {
        const auto Picture = DecodeQtBitmap(std::string_view(reinterpret_cast<const char*>(Data), Size));
        if (Picture->Width() <= 0 || Picture->Height() <= 0)
            std::abort();
    } catch (const TBitmapError&) {
    }
    return 0;
}
