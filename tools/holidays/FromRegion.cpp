#include "tools/holidays/FromRegion.h"

#include "platform/Errors.h"
#include "tools/holidays/ToolErrors.h"
#include "tools/holidays/YearFile.h"

#include <algorithm>
#include <iterator>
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

// The regions of Country, as Sorted orders them.
std::vector<THolidayRegion> OfCountry(const std::vector<THolidayRegion>& Regions, const std::string& Country)
{
    std::vector<THolidayRegion> Result;
    std::copy_if(Regions.begin(), Regions.end(), std::back_inserter(Result),
                 [&](const THolidayRegion& Region) { return Region.Country == Country; });
    return Result;
}

// The region Text names: its code, or the code of a country (or state) that has exactly one region.
// Reads the data of that region, or of the regions whose codes begin with Text, alone; only a code that
// names none of them reads them all, to find the nearest.
THolidayRegion RegionOf(const THolidayRegions& Regions, const std::string& Text)
{
    const std::string Wanted = Lower(Text);
    std::vector<THolidayRegion> Candidates;
    for (const std::string& Code : Regions.Codes()) {
        const std::string Lowered = Lower(Code);
        if (Lowered == Wanted) {
            if (std::optional<THolidayRegion> Exact = Regions.Region(Code))
                return *Exact;
        } else if (Lowered.rfind(Wanted + "_", 0) == 0) {
            if (std::optional<THolidayRegion> Candidate = Regions.Region(Code))
                Candidates.push_back(*Candidate);
        }
    }
    std::sort(Candidates.begin(), Candidates.end(),
              [](const THolidayRegion& A, const THolidayRegion& B) { return A.Code < B.Code; });
    std::vector<THolidayRegion> Country = OfCountry(Candidates, Wanted);
    // A region whose country the library names otherwise than its code does is found among them all.
    const std::vector<THolidayRegion> All = Country.empty() ? Sorted(Regions) : std::vector<THolidayRegion>{};
    if (Country.empty())
        Country = OfCountry(All, Wanted);
    if (Country.size() == 1)
        return Country.front();
    if (!Country.empty())
        throw THolidayToolError::Usage(Text + " has several regions, one for each language of their names: " +
                                       Listed(Country) + "; give one of them");

    // The country's own regions first (gb: its nations, au: its states), all of them where they are ten
    // at most; then the nearest by code, by the country's code or by the name; five in all at least.
    const std::string WantedCountry = Wanted.substr(0, Wanted.find('_'));
    const auto Own = [&](const THolidayRegion& Region) {
        return Region.Country == WantedCountry || Region.Country.rfind(WantedCountry + "-", 0) == 0;
    };
    std::vector<std::tuple<bool, std::size_t, THolidayRegion>> Ranked;
    std::size_t OwnCount = 0;
    for (const THolidayRegion& Region : All) {
        const std::size_t Near = std::min({Distance(Wanted, Lower(Region.Code)), Distance(Wanted, Region.Country),
                                           Distance(Wanted, Lower(Region.Name))});
        // The country's own regions keep the order of the list: the national one first.
        OwnCount += Own(Region) ? 1u : 0u;
        Ranked.emplace_back(!Own(Region), Own(Region) ? 0 : Near, Region);
    }
    std::stable_sort(Ranked.begin(), Ranked.end(), [](const auto& A, const auto& B) {
        return std::tie(std::get<0>(A), std::get<1>(A)) < std::tie(std::get<0>(B), std::get<1>(B));
    });
    const std::size_t Count = OwnCount <= 10 ? std::max<std::size_t>(5, OwnCount) : 5;
    std::vector<THolidayRegion> Nearest;
    for (std::size_t Index = 0; Index < Ranked.size() && Index < Count; ++Index)
        Nearest.push_back(std::get<2>(Ranked[Index]));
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
    const auto InReach = [&](int Year) { return Year >= Regions.FirstYear() && Year <= Regions.LastYear(); };
    const auto Asked = [&](const TRegionHoliday& Holiday) {
        return std::any_of(Holiday.Categories.begin(), Holiday.Categories.end(), [&](const std::string& Kind) {
            return std::find(Request.Include.begin(), Request.Include.end(), Kind) != Request.Include.end();
        });
    };
    THolidayRegion Region;
    std::vector<int> Years;
    try {
        Years = YearsOf(Request.YearText);
        Region = RegionOf(Regions, Request.Region);
        // A kind asked for must be a kind of the region's days in some year of the range the library
        // reaches; the years it does not reach are refused one by one below.
        std::set<std::string> Kinds;
        std::set<std::string> Missing(Request.Include.begin(), Request.Include.end());
        bool Reached = false;
        for (std::size_t Index = 0; Index < Years.size() && !Missing.empty(); ++Index) {
            if (!InReach(Years[Index]))
                continue;
            Reached = true;
            for (const TRegionHoliday& Holiday : Regions.Holidays(Region.Code, Years[Index]))
                for (const std::string& Kind : Holiday.Categories) {
                    Kinds.insert(Kind);
                    Missing.erase(Kind);
                }
        }
        for (const std::string& Kind : Request.Include)
            if (Reached && Missing.count(Kind) != 0) {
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
    // Of more than 20 days off, those the region's data lists first. Of the two regions that mark so
    // many, Thailand's data (87 in 2027) begins with its main holidays, Malaysia's (44) with its
    // nation-wide ones, though the library gives its lunar holidays after all the others.
    Writing.Groups = {{"days off work", "those the holiday library lists first, in the order of the region's data"},
                      {"days of the kinds asked for"}};
    return WriteYearFiles(
        Years, Writing,
        [&](int Year) {
            if (!InReach(Year))
                throw THolidayToolError::Usage("from-region reaches the years " + std::to_string(Regions.FirstYear()) +
                                               " to " + std::to_string(Regions.LastYear()) +
                                               " (the holiday library's rules end there), not " + std::to_string(Year) +
                                               "; nothing written");
            // Each day once, its names in the library's order, each name once; a day off work when any
            // of its holidays is one, ranked by the first of them the library lists.
            struct TDay
            {
                bool DayOff = false;
                int Rank = 0;
                std::vector<std::string> Names;
            };
            std::map<std::pair<int, int>, TDay> Days;
            int Position = 0;
            for (const TRegionHoliday& Holiday : Regions.Holidays(Region.Code, Year)) {
                ++Position;
                if (!Holiday.DayOff && !Asked(Holiday))
                    continue;
                TDay& Day = Days[{Holiday.Month, Holiday.Day}];
                if (Holiday.DayOff && !Day.DayOff)
                    Day.Rank = Position;
                Day.DayOff = Day.DayOff || Holiday.DayOff;
                if (std::find(Day.Names.begin(), Day.Names.end(), Holiday.Name) == Day.Names.end())
                    Day.Names.push_back(Holiday.Name);
            }
            if (Days.empty())
                throw THolidayToolError::Usage("the region " + Region.Code + " has no days off in " +
                                               std::to_string(Year) + "; nothing written");
            std::vector<THolidayDate> Dates;
            for (const auto& [Key, Day] : Days) {
                std::string Summary;
                for (const std::string& Name : Day.Names)
                    Summary += (Summary.empty() ? "" : " / ") + Name;
                // The days of the kinds asked for are kept by date alone.
                Dates.push_back({Key.first, Key.second, Summary, Day.DayOff ? 0 : 1, Day.DayOff ? Day.Rank : 0});
            }
            return Dates;
        },
        Out, Err);
}
