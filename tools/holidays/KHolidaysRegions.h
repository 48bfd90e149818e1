#pragma once
// The holiday regions of KDE's holiday library. Only this part of the command sees the library, and
// with it Qt Core.

#include "tools/holidays/Regions.h"

class TKHolidaysRegions : public THolidayRegions
{
public:
    std::vector<THolidayRegion> Regions() const override;
    std::vector<std::string> Codes() const override;
    std::optional<THolidayRegion> Region(const std::string& Code) const override;
    int FirstYear() const override;
    int LastYear() const override;
    std::vector<TRegionHoliday> Holidays(const std::string& Code, int Year) const override;
};
