#include "tools/holidays/KHolidaysRegions.h"

#include <KHolidays/HolidayRegion>
#include <QDate>
#include <QString>
#include <QStringList>

namespace {

std::string Text(const QString& String)
{
    return String.toStdString();
}

} // namespace

std::vector<THolidayRegion> TKHolidaysRegions::Regions() const
{
    std::vector<THolidayRegion> Result;
    for (const std::string& Code : Codes())
        if (std::optional<THolidayRegion> Each = Region(Code))
            Result.push_back(std::move(*Each));
    return Result;
}

// The library names its regions' files by their codes, so the list of codes reads no file.
std::vector<std::string> TKHolidaysRegions::Codes() const
{
    std::vector<std::string> Result;
    for (const QString& Code : KHolidays::HolidayRegion::regionCodes())
        Result.push_back(Text(Code));
    return Result;
}

std::optional<THolidayRegion> TKHolidaysRegions::Region(const std::string& Code) const
{
    const KHolidays::HolidayRegion Region(QString::fromStdString(Code));
    if (!Region.isValid())
        return std::nullopt;
    return THolidayRegion{Code, Text(Region.countryCode().toLower()), Text(Region.name()), Text(Region.languageCode())};
}

// The library's dates are QDates of the Gregorian calendar; its rules give nothing after 9999.
int TKHolidaysRegions::FirstYear() const
{
    return 1;
}

int TKHolidaysRegions::LastYear() const
{
    return 9999;
}

std::vector<TRegionHoliday> TKHolidaysRegions::Holidays(const std::string& Code, int Year) const
{
    const KHolidays::HolidayRegion Region(QString::fromStdString(Code));
    std::vector<TRegionHoliday> Result;
    // A region the library cannot read must not be asked for its days.
    if (!Region.isValid())
        return Result;
    const QDate First(Year, 1, 1);
    const QDate Last(Year, 12, 31);
    for (const KHolidays::Holiday& Holiday : Region.rawHolidays(First, Last)) {
        std::vector<std::string> Categories;
        for (const QString& Category : Holiday.categoryList())
            Categories.push_back(Text(Category));
        const bool DayOff = Holiday.dayType() == KHolidays::Holiday::NonWorkday;
        // A holiday of several days becomes one entry a day, clipped to the year asked for: of one
        // observed from 30 December to 2 January, the starting year keeps only 30 and 31 December.
        for (QDate Day = std::max(Holiday.observedStartDate(), First);
             Day.isValid() && Day <= Holiday.observedEndDate() && Day <= Last; Day = Day.addDays(1))
            Result.push_back({Day.month(), Day.day(), Text(Holiday.name()), DayOff, Categories});
    }
    return Result;
}
