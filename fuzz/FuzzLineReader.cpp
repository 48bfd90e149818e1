// The line reader over any bytes, whole or failing part way: it always ends, every line is bounded
// and free of breaks and end marks, and a failure is the file error.

#include "fuzz/FuzzCheck.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "tests/support/StreamBuffers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // The first byte chooses where a read fails: 255 never, otherwise after that many bytes.
    if (Size == 0)
        return 0;
    const std::size_t FailAt = Data[0] == 255 ? Size : Data[0];
    const std::string Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);

    TFailingStreamBuf Source(Bytes, FailAt);
    TTextFile File(Source);
    std::size_t Lines = 0;
    try {
        while (!File.Eof()) {
            const std::string Line = File.ReadLine();
            Check(Line.size() <= TTextFile::MaxLineLength);
            Check(Line.find_first_of("\r\n\x1A") == std::string::npos);
            // Each line but an empty one at the start takes at least one byte.
            Check(++Lines <= Bytes.size() + 1);
        }
    } catch (const TFileError& Error) {
        Check(std::string(Error.what()) == "Disk read error");
        Check(FailAt < Bytes.size());
    }
    return 0;
}
