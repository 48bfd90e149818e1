#include "calendar/HolidayLoader.h"

#include "calendar/HolidayLines.h"
#include "calendar/HolidayList.h"
#include "calendar/YearGrid.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace {

constexpr const char* HolidayFilter = "Text Files (hols*.txt)|HOLS*.TXT";

std::string TooManyHolidaysNotice(const std::string& Path)
{
    return "Only the first " + IntToStr(HolidayCapacity) + " holidays of " + Path + " are used.";
}

} // namespace

std::string HolidayFileName(std::uint16_t Year)
{
    return JoinPath(StartDir, "hols" + IntToStr(Year) + ".txt");
}

std::uint16_t YearFromHolidayFileName(const std::string& Path)
{
    const std::size_t Slash = Path.find_last_of(PathDelim);
    const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    const std::size_t Dot = Name.find('.');
    const std::string Digits = Dot != std::string::npos && Dot >= 4 ? Name.substr(Dot - 4, 4) : Name.substr(0, 4);
    return StrToYear(Digits);
}

void LoadHolidaysFor(std::uint16_t Year)
{
    std::uint16_t NewYear = Year;
    std::string Path = HolidayFileName(Year);
    if (!Platform().CanOpenForReading(Path)) {
        TOpenDialog& Dialog = Platform().HolidayDialog();
        Dialog.Filter = HolidayFilter;
        Dialog.InitialDir = StartDir;
        Dialog.Title = "hols" + IntToStr(Year) + ".txt not found";
        if (!Dialog.Execute()) {
            SetDefaultHolidays();
            CalYear = NewYear;
            return;
        }
        Path = Dialog.FileName;
        NewYear = YearFromHolidayFileName(Path);
    }

    // The candidate list: nothing shared is written until the whole file has been read.
    std::array<std::string, HolidayCapacity + 1> Lines;
    int Count = 0;
    bool Cut = false;
    {
        const std::unique_ptr<TTextFile> File = Platform().OpenTextFile(Path);
        if (IsOversizedHolidayFile(*File))
            throw TFileError::TooLargeForHolidays(Path);
        VisitHolidayLines(*File, [&](int, const std::string& Line, THolidayLineRole Role) {
            if (Role != THolidayLineRole::Used) {
                // A 21st line means the list is full; either way the rest of the file need not be read.
                Cut = Role == THolidayLineRole::OverCapacity;
                return false;
            }
            Lines[static_cast<std::size_t>(++Count)] = Line;
            return true;
        });
    }

    assert(Count <= HolidayCapacity);
    CalYear = NewYear;
    for (int Entry = 1; Entry <= Count; ++Entry)
        Holidays[Entry] = std::move(Lines[static_cast<std::size_t>(Entry)]);
    HolidayCount = static_cast<std::uint8_t>(Count);
    if (Cut)
        ShowNotice(TooManyHolidaysNotice(Path));
}

void LoadHolidays()
{
    LoadHolidaysFor(CalYear);
}
