#pragma once
// The regions of the holiday library, and the holiday files of one region's days off.

#include "tools/holidays/Regions.h"

#include <iosfwd>
#include <string>
#include <vector>

// Lists every region, one a line: its code, its name and the language of its holiday names, in columns,
// sorted by country, each country's national regions before its states. Returns 0.
int ListRegions(const THolidayRegions& Regions, std::ostream& Out);

struct TFromRegionRequest
{
    std::string Region;               // a region's code, or a country's code with one national region
    std::string YearText;             // decimal, 1..65535, or a range FIRST..LAST
    std::string Folder = ".";         // where hols<Year>.txt goes
    bool Force = false;               // replace an existing hols<Year>.txt
    std::vector<std::string> Include; // kinds of days to add to the days off ("religious", ...)
};

// Writes Folder/hols<Year>.txt for each year asked for with the region's days off work (and the days
// of the kinds in Include), each date once and in date order, as WriteYearFiles writes them. An
// unknown region, or a country's code that stands for several regions, is an error that names the
// nearest codes. Returns 0 when every file was written, else 2 with the messages on Err.
int ImportRegion(const THolidayRegions& Regions, const TFromRegionRequest& Request, std::ostream& Out,
                 std::ostream& Err);
