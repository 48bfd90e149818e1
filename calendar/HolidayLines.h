#pragma once
// How the holiday loading takes the lines of a holiday file, shared by the loading and by the
// holiday-file checker so that both see a file the same way.

#include <cstdint>
#include <functional>
#include <string>

class TTextFile;

// The largest holiday file read, in bytes. A holiday file holds at most 20 lines of five characters and
// their breaks; a larger file is no holiday file, and reading it (a single line of a gigabyte takes
// seconds) would hold up the window for nothing. The loading and the holiday check refuse it unread.
inline constexpr std::uint64_t MaxHolidayFileSize = 1024 * 1024;

// The role a line plays in the holiday list.
enum class THolidayLineRole
{
    Used,         // one of the first HolidayCapacity lines before any empty line: it becomes an entry
    OverCapacity, // a non-empty line after the HolidayCapacity-th: the list is full
    EndOfList,    // the first empty line: reading ends here
    AfterEnd,     // any line after that empty line: the loading never reads it
};

// Called with the line's number (from 1), its text exactly as read and its role. Returns false to stop.
using THolidayLineVisitor = std::function<bool(int Number, const std::string& Line, THolidayLineRole Role)>;

// True when File, a holiday file just opened, is larger than MaxHolidayFileSize and so is refused unread
// (TFileError::TooLargeForHolidays). Reads nothing; measured on the file that is open, so the file read
// is the file measured.
bool IsOversizedHolidayFile(TTextFile& File);

// Reads File line by line to its end (the physical end or a byte 26), handing each line to Visit, until
// Visit returns false. Reads nothing else; throws what File throws (TFileError::ReadFailed).
void VisitHolidayLines(TTextFile& File, const THolidayLineVisitor& Visit);
