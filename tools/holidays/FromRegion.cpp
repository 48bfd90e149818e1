/*
 * Lists the regions of the holiday library and turns one region's days off into yearly holiday
 * files. Both commands put the regions in the same order first, for the printed table as well as
 * for finding the region a user names. An import checks the years, the region and the kinds of
 * days before it writes, so a mistake in the request leaves no file behind. WriteYearFiles then
 * calls back for each year, and the callback merges holidays that share a date into one entry.
 */
#include "tools/holidays/FromRegion.h"

#include "platform/Errors.h"
#include "tools/holidays/ToolErrors.h"
#include "tools/holidays/YearFile.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <tuple>

namespace {

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters pass
// through unchanged.
std::string Lower(std::string Text)
{
    for (char& C : Text)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Text;
}

// The width of UTF-8 text in characters.
std::size_t Width(const std::string& Text)
{
    // Counts every byte except the continuation bytes, which have the form 10xxxxxx. "é" is the
    // two bytes C3 A9, and only C3 counts, so its width is 1.
    return static_cast<std::size_t>(
        std::count_if(Text.begin(), Text.end(), [](char C) { return (static_cast<unsigned char>(C) & 0xC0) != 0x80; }));
}

// By country, each country's national regions first, then its states, each group by code.
std::vector<THolidayRegion> Sorted(const THolidayRegions& Regions)
{
    std::vector<THolidayRegion> List = Regions.Regions();
    const auto Key = [](const THolidayRegion& Region) {
        // A code without "-" or "_" gives npos, and substr then takes the whole code as the
        // country.
        const std::size_t Root = Region.Code.find_first_of("-_");
        const bool IsState = Region.Country.find('-') != std::string::npos;
        // Tuples compare from the left and false sorts before true. A code "us_es" of the country
        // "us" gives ("us", false, "us_es") and so comes before "us-ca_en" of "us-ca", which gives
        // ("us", true, "us-ca_en"), although "-" sorts before "_" in the plain codes.
        return std::make_tuple(Region.Code.substr(0, Root), IsState, Region.Code);
    };
    std::sort(List.begin(), List.end(),
              [&](const THolidayRegion& A, const THolidayRegion& B) { return Key(A) < Key(B); });
    return List;
}

// The edit distance: the fewest insertions, deletions and replacements of single bytes that turn A
// into B. One row of the usual table is enough, overwritten for each byte of A. For "de" and "dk"
// the row goes from 0 1 2 to 1 0 1 and then to 2 1 1, so the distance is 1.
std::size_t Distance(const std::string& A, const std::string& B)
{
    std::vector<std::size_t> Row(B.size() + 1);
    for (std::size_t J = 0; J <= B.size(); ++J)
        Row[J] = J;
    for (std::size_t I = 1; I <= A.size(); ++I) {
        std::size_t Diagonal = Row[0];
        Row[0] = I;
        for (std::size_t J = 1; J <= B.size(); ++J) {
            // Kept before it is overwritten, because the next column needs it as its diagonal
            // neighbour.
            const std::size_t Above = Row[J];
            Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] == B[J - 1] ? 0 : 1)});
            Diagonal = Above;
        }
    }
    return Row[B.size()];
}

// Gives the regions in the form "code (name, language)", parted by commas, for the error messages.
std::string Listed(const std::vector<THolidayRegion>& Regions)
{
    std::string Text;
    for (const THolidayRegion& Region : Regions)
        Text += (Text.empty() ? "" : ", ") + Region.Code + " (" + Region.Name + ", " + Region.Language + ")";
    return Text;
}

// The region Text names: its code, or the code of a country (or state) that has exactly one region.
THolidayRegion RegionOf(const std::vector<THolidayRegion>& Regions, const std::string& Text)
{
    const std::string Wanted = Lower(Text);
    std::vector<THolidayRegion> OfCountry;
    for (const THolidayRegion& Region : Regions) {
        // A full code wins at once, even when regions of a country with the same code have been
        // collected before it.
        if (Lower(Region.Code) == Wanted)
            return Region;
        // Country is compared as it stands with the lower-case Wanted, so a match relies on the
        // library giving it in lower case.
        if (Region.Country == Wanted)
            OfCountry.push_back(Region);
    }
    if (OfCountry.size() == 1)
        return OfCountry.front();
    // Choosing one of them here would silently decide the language of the holiday names, so the
    // user has to.
    if (!OfCountry.empty())
        throw THolidayToolError::Usage(Text + " has several regions, one for each language of their names: " +
                                       Listed(OfCountry) + "; give one of them");

    // The nearest by code, by the country's code or by the name.
    std::vector<std::pair<std::size_t, THolidayRegion>> Ranked;
    for (const THolidayRegion& Region : Regions) {
        // The smallest of the three distances counts, so a slip in a code and a slip in a
        // country's name both lead to the right suggestions.
        const std::size_t Near = std::min({Distance(Wanted, Lower(Region.Code)), Distance(Wanted, Region.Country),
                                           Distance(Wanted, Lower(Region.Name))});
        Ranked.emplace_back(Near, Region);
    }
    // Stable, so regions equally near stay in the order of the sorted list and the suggestions do
    // not vary.
    std::stable_sort(Ranked.begin(), Ranked.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<THolidayRegion> Nearest;
    for (std::size_t Index = 0; Index < Ranked.size() && Index < 5; ++Index)
        Nearest.push_back(Ranked[Index].second);
    throw THolidayToolError::Usage("no region has the code " + Text + "; the nearest: " + Listed(Nearest) +
                                   " (yearcalendar-holidays regions lists them all)");
}

} // namespace

int ListRegions(const THolidayRegions& Regions, std::ostream& Out)
{
    const std::vector<THolidayRegion> List = Sorted(Regions);
    // The widths must be known before the first line is printed, hence the two passes. They count
    // characters, since padding by bytes would shift the columns after a name such as
    // "Österreich".
    std::size_t CodeWidth = 0;
    std::size_t NameWidth = 0;
    for (const THolidayRegion& Region : List) {
        CodeWidth = std::max(CodeWidth, Width(Region.Code));
        NameWidth = std::max(NameWidth, Width(Region.Name));
    }
    for (const THolidayRegion& Region : List)
        Out << Region.Code << std::string(CodeWidth - Width(Region.Code) + 2, ' ') << Region.Name
            << std::string(NameWidth - Width(Region.Name) + 2, ' ') << Region.Language << "\n";
    return 0;
}

int ImportRegion(const THolidayRegions& Regions, const TFromRegionRequest& Request, std::ostream& Out,
                 std::ostream& Err)
{
    THolidayRegion Region;
    std::vector<int> Years;
    try {
        Years = YearsOf(Request.YearText);
        Region = RegionOf(Sorted(Regions), Request.Region);
        // The whole range is checked before any file is written, so a range that only partly fits
        // writes nothing.
        for (const int Year : Years)
            if (Year < Regions.FirstYear() || Year > Regions.LastYear())
                throw THolidayToolError::Usage("from-region reaches the years " + std::to_string(Regions.FirstYear()) +
                                               " to " + std::to_string(Regions.LastYear()) +
                                               " (the holiday library's rules end there), not " + std::to_string(Year) +
                                               "; nothing written");
        // The kinds asked for must be kinds of the region's days.
        std::set<std::string> Kinds;
        // Asked for only after the check of the years, so the library is not asked for a year
        // outside its range. The set drops duplicates and lists the kinds alphabetically in the
        // message.
        for (const TRegionHoliday& Holiday : Regions.Holidays(Region.Code, Years.front()))
            Kinds.insert(Holiday.Categories.begin(), Holiday.Categories.end());
        for (const std::string& Kind : Request.Include)
            if (Kinds.count(Kind) == 0) {
                std::string Known;
                for (const std::string& Each : Kinds)
                    Known += (Known.empty() ? "" : ", ") + Each;
                throw THolidayToolError::Usage("no holiday of " + Region.Code + " is of the kind " + Kind +
                                               "; its kinds: " + Known);
            }
    } catch (const TCalendarError& Error) {
        Err << "yearcalendar-holidays: " << Error.what() << "\n";
        return 2;
    }

    TYearFileRequest Writing;
    Writing.Folder = Request.Folder;
    Writing.Force = Request.Force;
    return WriteYearFiles(
        Years, Writing,
        [&](int Year) {
            // Each day once, its names in the library's order, each name once.
            std::map<std::pair<int, int>, std::vector<std::string>> Days;
            for (const TRegionHoliday& Holiday : Regions.Holidays(Region.Code, Year)) {
                // With an empty Include only the days off remain; a day of an included kind is
                // added even when it is not a day off.
                const bool Wanted =
                    Holiday.DayOff ||
                    std::any_of(Holiday.Categories.begin(), Holiday.Categories.end(), [&](const std::string& Kind) {
                        return std::find(Request.Include.begin(), Request.Include.end(), Kind) != Request.Include.end();
                    });
                // Must come before Days is indexed, because indexing creates the entry: an
                // unwanted holiday would leave a date without a name and make a year without days
                // off look filled.
                if (!Wanted)
                    continue;
                std::vector<std::string>& Names = Days[{Holiday.Month, Holiday.Day}];
                // A search through the list rather than a set, which would lose the library's
                // order. A date has few names, so this costs little.
                if (std::find(Names.begin(), Names.end(), Holiday.Name) == Names.end())
                    Names.push_back(Holiday.Name);
            }
            if (Days.empty())
                throw THolidayToolError::Usage("the region " + Region.Code + " has no days off in " +
                                               std::to_string(Year) + "; nothing written");
            std::vector<THolidayDate> Dates;
            // The key is month, then day, so the map hands out the dates in calendar order: {1, 6}
            // before {12, 25}.
            for (const auto& [Key, Names] : Days) {
                std::string Summary;
                // Two holidays "A" and "B" on one date become the single summary "A / B".
                for (const std::string& Name : Names)
                    Summary += (Summary.empty() ? "" : " / ") + Name;
                Dates.push_back({Key.first, Key.second, Summary});
            }
            return Dates;
        },
        Out, Err);
}
