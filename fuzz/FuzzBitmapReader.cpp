// Feeds arbitrary bytes to the bitmap reader: it must either return a picture or throw TBitmapError,
// never crash, read out of bounds or allocate far beyond what the bytes describe. The check that keeps no
// picture must come to the same answer, with the same message.

#include "platform/Errors.h"
#include "platform/qt/QtBitmapReader.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    std::string Decoded;
    try {
        const auto Picture = DecodeQtBitmap(Bytes);
        if (Picture->Width() <= 0 || Picture->Height() <= 0)
            std::abort();
    } catch (const TBitmapError& Error) {
        Decoded = Error.what();
    }
    std::string Checked;
    try {
        CheckQtBitmapBytes(Bytes);
    } catch (const TBitmapError& Error) {
        Checked = Error.what();
    }
    if (Checked != Decoded)
        std::abort();
    return 0;
}
