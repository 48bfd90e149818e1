#include "tools/holidays/FromIcs.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "tools/holidays/FileSignatures.h"
#include "tools/holidays/IcsDates.h"
#include "tools/holidays/ToolErrors.h"
#include "tools/holidays/YearFile.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The whole of a file, with the calendar's wording of why it cannot be read; a file over
// MaxIcsFileSize is refused before a byte of it is read.
std::string ReadWholeFile(const std::string& Path)
{
    TRegularFile File(Path);
    // Size may be unknown, in which case only the check in the loop below limits the reading. A
    // file of exactly MaxIcsFileSize is accepted.
    if (const auto Size = File.Size(); Size && *Size > MaxIcsFileSize)
        throw THolidayToolError::TooLargeIcs(Path, *Size, MaxIcsFileSize);
    std::string Text;
    char Buffer[64 * 1024];
    // A read of 0 bytes ends the loop. As the size is checked after each piece, Text exceeds the
    // limit by at most one buffer, 64 KiB, before the file is refused.
    while (const std::size_t Got = File.Read(Buffer, sizeof Buffer)) {
        Text.append(Buffer, Got);
        // A file that grows while it is read.
        if (Text.size() > MaxIcsFileSize)
            throw THolidayToolError::TooLargeIcs(Path, Text.size(), MaxIcsFileSize);
    }
    return Text;
}

bool StartsWith(std::string_view Text, std::string_view Prefix)
{
    // substr shortens to what is there, so a text shorter than the prefix, even an empty one, just
    // compares unequal.
    return Text.substr(0, Prefix.size()) == Prefix;
}

// What the file is when it is no text an iCalendar file can be: an iCalendar file is plain text.
std::optional<std::string> NotText(const std::string& Text)
{
    if (StartsWith(Text, "\xFF\xFE") || StartsWith(Text, "\xFE\xFF"))
        return "UTF-16 text (it begins with a UTF-16 byte-order mark), in which every character takes two bytes";
    // The first line, without its line end.
    std::string_view First(Text);
    First = First.substr(0, First.find('\n'));
    if (!First.empty() && First.back() == '\r')
        First.remove_suffix(1);
    if (const std::optional<std::string> Kind = NonTextKind(First))
        return Kind;
    if (Text.find('\0') != std::string::npos)
        return "a file with NUL bytes, as UTF-16 text without a byte-order mark or a word-processor document has";
    return std::nullopt;
}

} // namespace

int ImportIcs(const TFromIcsRequest& Request, std::ostream& Out, std::ostream& Err)
{
    // Optional because it is built inside the try block but used after it; each path that leaves
    // it empty returns 2.
    std::optional<TIcsCalendar> Calendar;
    std::vector<int> Years;
    try {
        // Read before the file is opened, so a mistyped year is reported without touching the
        // file.
        Years = YearsOf(Request.YearText);
        std::string Text;
        try {
            Text = ReadWholeFile(Request.IcsPath);
        } catch (const TFileError& Error) {
            // The file errors are the calendar's own texts, which name no file.
            Err << "yearcalendar-holidays: " << Request.IcsPath << ": " << Error.what() << "\n";
            return 2;
        }
        if (const std::optional<std::string> What = NotText(Text))
            throw THolidayToolError::NotICalendar(Request.IcsPath, *What);
        // The path goes along for use in messages, as the text alone does not tell where it came
        // from.
        Calendar.emplace(Text, Request.IcsPath);
    } catch (const TCalendarError& Error) {
        Err << "yearcalendar-holidays: " << Error.what() << "\n";
        return 2;
    }

    // Notes and unfollowed events are only warnings: the import goes on and the return value does
    // not change.
    for (const std::string& Note : Calendar->Notes())
        Err << "yearcalendar-holidays: " << Request.IcsPath << ": " << Note << "\n";
    for (const std::string& Summary : Calendar->Unfollowed())
        Err << "yearcalendar-holidays: the event \"" << Summary << "\" repeats hourly or more often; only its "
            << "first time and its extra dates are taken\n";

    TYearFileRequest Writing;
    Writing.Folder = Request.Folder;
    Writing.Force = Request.Force;
    return WriteYearFiles(
        Years, Writing,
        [&](int Year) {
            // A year without dates is an error rather than an empty holiday file.
            std::vector<TIcsDate> Dates = Calendar->DatesInYear(Year);
            if (Dates.empty())
                throw THolidayToolError::NoDatesInYear(Request.IcsPath, Year);
            return Dates;
        },
        Out, Err);
}
