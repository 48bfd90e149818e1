// The year a chosen holiday file's name gives, over any path: a year in 1..65535 or a conversion
// error, and never a character of the path's folders.

#include "calendar/HolidayLoader.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string Path(reinterpret_cast<const char*>(Data), Size);
    const std::size_t Slash = Path.find_last_of('/');
    const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    try {
        const std::uint16_t Year = YearFromHolidayFileName(Path);
        Check(Year >= 1);
        // The same name in any folder gives the same year.
        Check(YearFromHolidayFileName("/some.folder/" + Name) == Year);
    } catch (const TConvertError&) {
        try {
            YearFromHolidayFileName("/some.folder/" + Name);
            Check(false);
        } catch (const TConvertError&) {
        }
    }
    return 0;
}
