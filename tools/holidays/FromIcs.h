#pragma once
// The import of an iCalendar file into a holiday file of one year.

#include <iosfwd>
#include <string>

struct TFromIcsRequest
{
    std::string IcsPath;
    std::string YearText;     // decimal, 1..65535
    std::string Folder = "."; // where hols<Year>.txt goes
    bool Force = false;       // replace an existing hols<Year>.txt
};

// Writes Folder/hols<Year>.txt from the events of the iCalendar file that fall in Year: the first
// HolidayCapacity dates in date order, one key DD/MM a line, CR LF after each. Lists what it wrote on
// Out and the dates left over, with their count, on Err. The file is written whole under a temporary
// name in Folder and renamed into place, so it is there complete or not at all.
// Returns 0 on success; on any failure writes the message to Err, leaves no file behind and returns 2.
int ImportIcs(const TFromIcsRequest& Request, std::ostream& Out, std::ostream& Err);
