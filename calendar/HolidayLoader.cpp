/*
 * Settles which holiday file serves a year, reads it, and packs the outcome, good or bad, into one
 * value. LoadHolidays probes the path built from the year, turns to the chooser only when that
 * probe fails, and hands the final path to ReadHolidayFile, which fills the same result line by
 * line. The helpers report trouble by throwing; LoadHolidays turns a TCalendarError into a
 * message.
 */
#include "calendar/HolidayLoader.h"

#include "calendar/HolidayLines.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <cassert>
#include <cstddef>
#include <memory>

namespace {

constexpr const char* HolidayFilter = "Text Files (hols*.txt)|HOLS*.TXT";

std::string TooManyHolidaysNotice(const std::string& Path)
{
    return "Only the first " + IntToStr(HolidayCapacity) + " holidays of " + Path + " are used.";
}

// Reads the holiday file at Path into Load; throws what opening and reading throw.
void ReadHolidayFile(const std::string& Path, THolidayLoad& Load)
{
    const std::unique_ptr<TTextFile> File = Platform().OpenTextFile(Path);
    if (IsOversizedHolidayFile(*File))
        throw TFileError::TooLargeForHolidays(Path);
    // Stays false when an empty line follows the 20th entry, since that line's role is EndOfList:
    // such a file gives no notice.
    bool Cut = false;
    VisitHolidayLines(*File, [&](int, const std::string& Line, THolidayLineRole Role) {
        if (Role != THolidayLineRole::Used) {
            // A 21st line means the list is full; either way the rest of the file need not be read.
            Cut = Role == THolidayLineRole::OverCapacity;
            return false;
        }
        assert(Load.Holidays.Count < HolidayCapacity);
        // Counting up first leaves slot 0 unused and puts the 20th line in Entries[20], the last
        // slot.
        Load.Holidays.Entries[++Load.Holidays.Count] = Line;
        return true;
    });
    if (Cut)
        Load.Notice = TooManyHolidaysNotice(Path);
}

} // namespace

std::string HolidayFileName(const std::string& StartDir, std::uint16_t Year)
{
    return JoinPath(StartDir, "hols" + IntToStr(Year) + ".txt");
}

std::uint16_t YearFromHolidayFileName(const std::string& Path)
{
    const std::string Name = LastPathPart(Path);
    const std::size_t Dot = Name.find('.');
    // "hols2024.txt" has its dot at 8 and gives "2024"; "24.txt" gives "24.t". Testing Dot >= 4
    // first keeps the unsigned Dot - 4 from wrapping.
    const std::string Digits = Dot != std::string::npos && Dot >= 4 ? Name.substr(Dot - 4, 4) : Name.substr(0, 4);
    return StrToYear(Digits);
}

THolidayFileChooser ChooserOf(TOpenDialog& Dialog)
{
    return [&Dialog](const THolidayFileQuestion& Question) -> std::optional<std::string> {
        Dialog.Filter = Question.Filter;
        Dialog.InitialDir = Question.InitialDir;
        Dialog.Title = Question.Title;
        if (!Dialog.Execute())
            return std::nullopt;
        return Dialog.FileName;
    };
}

THolidayLoad LoadHolidays(const std::string& StartDir, std::uint16_t Year, const THolidayFileChooser& ChooseFile)
{
    THolidayLoad Load;
    Load.Year = Year;
    try {
        std::string Path = HolidayFileName(StartDir, Year);
        if (!Platform().CanOpenForReading(Path)) {
            const std::optional<std::string> Chosen =
                ChooseFile({"hols" + IntToStr(Year) + ".txt not found", HolidayFilter, StartDir});
            if (!Chosen) {
                Load.Holidays = DefaultHolidays();
                return Load;
            }
            Path = *Chosen;
            // Taken before the file is opened, so a name without a year fails with nothing read.
            Load.Year = YearFromHolidayFileName(Path);
        }
        ReadHolidayFile(Path, Load);
    } catch (const TCalendarError& Error) {
        // A fresh result, because Load may already hold a year and some entries from before the
        // failure.
        THolidayLoad Failed;
        Failed.Failure = Error.what();
        return Failed;
    }
    return Load;
}
