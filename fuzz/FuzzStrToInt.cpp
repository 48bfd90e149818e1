// The integer conversion over any text: it converts or refuses with the whole text, and what it
// converts reads back the same from its decimal form.

#include "fuzz/FuzzCheck.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    try {
        const std::int32_t Value = StrToInt(Text);
        Check(StrToInt(IntToStr(Value)) == Value);
        // Nothing may follow the digits.
        Check(!Text.empty() && Text.back() != ' ');
    } catch (const TConvertError& Error) {
        // what() stops at a NUL byte, as a C string does.
        const std::string Expected = "'" + Text + "' is not a valid integer value";
        Check(Text.find('\0') != std::string::npos || Error.what() == Expected);
    }
    return 0;
}
