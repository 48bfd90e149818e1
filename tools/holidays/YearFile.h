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
    // Of more dates than the calendar reads, those of the lower group are kept first; within a group, those
    // of the lower rank, then the earlier ones.
    int Group = 0;
    int Rank = 0;
};

// The years of "2027" or of the range "2027..2030" (first to last, both included), each 1..65535.
// Throws TConvertError for a number that is none or no valid year, THolidayToolError for a range that
// runs backwards.
std::vector<int> YearsOf(const std::string& Text);

// What the dates of one group are, for the message on the dates left out.
struct TDateGroup
{
    std::string Name; // "days off work"
    // Which of the group's dates are written when not all of them are: by THolidayDate::Rank, or the
    // earliest where the dates have one rank.
    std::string Kept = "the earliest";
};

struct TYearFileRequest
{
    std::string Folder = "."; // where hols<Year>.txt goes
    bool Force = false;       // replace an existing hols<Year>.txt
    // The groups, by THolidayDate::Group. Without them, or when the dates are of one group that is cut
    // the plain way (the earliest kept), the dates left out are told as dates alone.
    std::vector<TDateGroup> Groups;
};

// Gives the dates of one year, each once and in date order, or throws a TCalendarError that says why
// there are none.
using TDatesOfYear = std::function<std::vector<THolidayDate>(int Year)>;

// Writes Folder/hols<Year>.txt for each of Years with HolidayCapacity of the dates DatesOf gives (of
// more, the dates of the lowest groups, each group by rank and date), in date order, one key DD/MM a line, CR LF
// after each, through a temporary file renamed into place, so that each is
// there complete or not at all. Lists what it wrote on Out and the dates left over on Err; for more
// than one year, a summary of one line a year follows on Out. A year that fails leaves its file
// unwritten and the others go on. Returns 0 when every file was written, else 2 (the messages on Err).
int WriteYearFiles(const std::vector<int>& Years, const TYearFileRequest& Request, const TDatesOfYear& DatesOf,
                   std::ostream& Out, std::ostream& Err);
