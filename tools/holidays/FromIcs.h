#pragma once
// The import of an iCalendar file into the holiday files of one year or of a range of years.

#include <cstdint>
#include <iosfwd>
#include <string>

// The largest iCalendar file read: a country's holidays take a few kilobytes, a whole personal calendar
// a few megabytes; a larger file is refused before it is read.
inline constexpr std::uint64_t MaxIcsFileSize = 64 * 1024 * 1024;

struct TFromIcsRequest
{
    std::string IcsPath;
    std::string YearText;     // decimal, 1..65535, or a range FIRST..LAST
    std::string Folder = "."; // where hols<Year>.txt goes
    bool Force = false;       // replace an existing hols<Year>.txt
};

// Writes Folder/hols<Year>.txt for each year asked for from the events of the iCalendar file that fall
// in it, as WriteYearFiles writes them. What the file holds that cannot be read or followed is listed
// on Err first. Returns 0 on success; on any failure writes the message to Err, leaves that year's file
// unwritten and returns 2.
int ImportIcs(const TFromIcsRequest& Request, std::ostream& Out, std::ostream& Err);
