#pragma once
// The writing of hols<Year>.txt files, shared by the imports: the years asked for, the rules of writing,
// the listing of what was written.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct THolidayDate
{
    int Month; // 1..12
    int Day;   // 1..31
    // What falls on this day, the names joined by " / ".
    std::string Summary;
    // Of more dates than the calendar reads, those of the lower group are kept first, each group by date.
    int Group = 0;
};

// The years of "2027" or of the range "2027..2030" (first to last, both included), each 1..65535.
// Throws TConvertError for a number that is none or no valid year, THolidayToolError for a range that
// runs backwards.
std::vector<int> YearsOf(const std::string& Text);

struct TYearFileRequest
{
    std::string Folder = "."; // where hols<Year>.txt goes
    bool Force = false;       // replace an existing hols<Year>.txt
    // What the dates of each group are ("days off work"), by THolidayDate::Group, for the message on the
    // dates left out; dates of one group alone are told as before.
    std::vector<std::string> Groups;
};

// Gives the dates of one year, each once and in date order, or throws a TCalendarError that says why
// there are none.
using TDatesOfYear = std::function<std::vector<THolidayDate>(int Year)>;

// Writes Folder/hols<Year>.txt for each of Years with HolidayCapacity of the dates DatesOf gives (of
// more, the dates of the lowest groups, each group by date), in date order, one key DD/MM a line, CR LF
// after each, through a temporary file renamed into place, so that each is
// there complete or not at all. Lists what it wrote on Out and the dates left over on Err; for more
// than one year, a summary of one line a year follows on Out. A year that fails leaves its file
// unwritten and the others go on. Returns 0 when every file was written, else 2 (the messages on Err).
int WriteYearFiles(const std::vector<int>& Years, const TYearFileRequest& Request, const TDatesOfYear& DatesOf,
                   std::ostream& Out, std::ostream& Err);
