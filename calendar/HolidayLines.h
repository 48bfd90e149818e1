#pragma once
// How the holiday loading takes the lines of a holiday file, shared by the loading and by the
// holiday-file checker so that both see a file the same way.

#include <functional>
#include <string>

class TTextFile;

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

// Reads File line by line to its end (the physical end or a byte 26), handing each line to Visit, until
// Visit returns false. Reads nothing else; throws what File throws (TFileError::ReadFailed).
void VisitHolidayLines(TTextFile& File, const THolidayLineVisitor& Visit);
