#pragma once
// The holiday regions of a holiday library, as the command sees them: no library type crosses here.

#include <optional>
#include <string>
#include <vector>

struct THolidayRegion
{
    std::string Code;     // "de-by_de": the region, then the language of its names
    std::string Country;  // "de" for a country's national region, "de-by" for one of its states
    std::string Name;     // "Germany, Bavaria"
    std::string Language; // "de"
};

struct TRegionHoliday
{
    int Month;
    int Day;
    std::string Name;
    bool DayOff;                         // a day off work
    std::vector<std::string> Categories; // "public", "religious", "cultural", "seasonal", ...
};

class THolidayRegions
{
public:
    virtual ~THolidayRegions() = default;
    // Every region the library knows, in any order. Reads the data of every region.
    virtual std::vector<THolidayRegion> Regions() const = 0;
    // The codes of every region, in any order, without reading any region's data. A code is the
    // region's country (or state) and the language of its names: "de-by_de" is of "de-by".
    virtual std::vector<std::string> Codes() const = 0;
    // The region of Code (one of Codes()), reading its data alone; nothing when the library cannot read it.
    virtual std::optional<THolidayRegion> Region(const std::string& Code) const = 0;
    // The years the library's rules reach.
    virtual int FirstYear() const = 0;
    virtual int LastYear() const = 0;
    // The holidays of the region Code (one of Regions()) in Year: each day of each, in the order of the
    // region's data as the library reads it.
    virtual std::vector<TRegionHoliday> Holidays(const std::string& Code, int Year) const = 0;
};
