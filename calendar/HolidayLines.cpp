/*
 * Walks an open holiday file once, numbering its lines and giving each a role, and leaves it to
 * the visitor what to keep and when to stop.
 */
#include "calendar/HolidayLines.h"

#include "calendar/HolidayList.h"
#include "platform/TextFile.h"

bool IsOversizedHolidayFile(TTextFile& File)
{
    const auto Size = File.Size();
    // A file that gives no size passes, as does one of exactly the limit.
    return Size && *Size > MaxHolidayFileSize;
}

void VisitHolidayLines(TTextFile& File, const THolidayLineVisitor& Visit)
{
    int Number = 0;
    bool Ended = false;
    while (!File.Eof()) {
        const std::string Line = File.ReadLine();
        ++Number;
        THolidayLineRole Role = THolidayLineRole::Used;
        if (Ended) {
            Role = THolidayLineRole::AfterEnd;
        } else if (Line.empty()) {
            // Tested before the capacity, so an empty 21st line ends the list instead of
            // overfilling it.
            Role = THolidayLineRole::EndOfList;
            Ended = true;
        } else if (Number > HolidayCapacity) {
            Role = THolidayLineRole::OverCapacity;
        }
        if (!Visit(Number, Line, Role))
            return;
    }
}
