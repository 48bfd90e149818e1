#include "tools/holidays/KHolidaysRegions.h"

#include "tests/support/CalendarTest.h"
#include "tests/support/HolidaysToolRun.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison with the expected dates.
std::string ReadAll(const std::string& Path)
{
    // Binary mode keeps the CR LF pairs that Lines expects; text mode would turn them into LF on
    // Windows.
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    return Bytes.str();
}

// The lines of a holiday file, each CR LF.
std::string Lines(const std::vector<std::string>& Keys)
{
    std::string Text;
    for (const std::string& Key : Keys)
        Text += Key + "\r\n";
    return Text;
}

class FromRegion : public TCalendarTest
{
protected:
    TToolRun Run(const std::vector<std::string>& Args) { return RunTool(Args, &Regions); }

    TKHolidaysRegions Regions;
    TTempDir Dir;
};

// The holiday library's regions, with the names of the regions whose data was read.
class TCountedRegions : public THolidayRegions
{
public:
    std::vector<THolidayRegion> Regions() const override
    {
        std::vector<THolidayRegion> All = Library.Regions();
        for (const THolidayRegion& Region : All)
            Read.push_back(Region.Code);
        return All;
    }
    std::vector<std::string> Codes() const override { return Library.Codes(); }
    std::optional<THolidayRegion> Region(const std::string& Code) const override
    {
        Read.push_back(Code);
        return Library.Region(Code);
    }
    int FirstYear() const override { return Library.FirstYear(); }
    int LastYear() const override { return Library.LastYear(); }
    std::vector<TRegionHoliday> Holidays(const std::string& Code, int Year) const override
    {
        return Library.Holidays(Code, Year);
    }

    mutable std::vector<std::string> Read;

private:
    TKHolidaysRegions Library;
};

// The national days off of 2027, worked out by hand: Easter Sunday is 28 March, so Good Friday is
// 26 March, Easter Monday 29 March, Ascension 6 May, Whit Monday 17 May and Corpus Christi 27 May.
TEST_F(FromRegion, TheNationalDaysOffOf2027)
{
    const struct
    {
        const char* Code;
        std::vector<std::string> Days;
    } Cases[] = {
        {"de", {"01/01", "26/03", "29/03", "01/05", "06/05", "17/05", "03/10", "25/12", "26/12"}},
        {"at",
         {"01/01", "06/01", "29/03", "01/05", "06/05", "17/05", "27/05", "15/08", "26/10", "01/11", "08/12", "25/12",
          "26/12"}},
        // Easter Sunday is a national holiday of Italy in its own right.
        {"it",
         {"01/01", "06/01", "28/03", "29/03", "25/04", "01/05", "02/06", "15/08", "01/11", "08/12", "25/12", "26/12"}},
        {"es", {"01/01", "06/01", "26/03", "01/05", "15/08", "12/10", "01/11", "06/12", "08/12", "25/12"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Code);
        const std::string Folder = Dir.File(Case.Code);
        std::filesystem::create_directory(Folder);
        const TToolRun Result = Run({"from-region", Case.Code, "2027", "--output", Folder});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(ReadAll(Folder + "/hols2027.txt"), Lines(Case.Days));
        EXPECT_THAT(Result.Out, StartsWith("wrote " + Folder + "/hols2027.txt with " +
                                           std::to_string(Case.Days.size()) + " dates:\n01/01  "));
        EXPECT_THAT(Result.Err, IsEmpty());
    }
}

// 2028: Easter on 16 April; 2029: Easter on 1 April.
TEST_F(FromRegion, ARangeWritesEachYear)
{
    const TToolRun Result = Run({"from-region", "de_de", "2028..2029", "-o", Dir.Path().string()});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(ReadAll(Dir.File("hols2028.txt")),
              Lines({"01/01", "14/04", "17/04", "01/05", "25/05", "05/06", "03/10", "25/12", "26/12"}));
    EXPECT_EQ(ReadAll(Dir.File("hols2029.txt")),
              Lines({"01/01", "30/03", "02/04", "01/05", "10/05", "21/05", "03/10", "25/12", "26/12"}));
    EXPECT_THAT(Result.Out, HasSubstr("2 years, 2 written:\n2028: wrote " + Dir.File("hols2028.txt") +
                                      ", 9 dates\n2029: wrote " + Dir.File("hols2029.txt") + ", 9 dates\n"));
}

TEST_F(FromRegion, AStateAndTheKindsOfDaysAskedFor)
{
    // Bavaria adds Epiphany, Corpus Christi and All Saints to the national days.
    const TToolRun Bavaria = Run({"from-region", "de-by_de", "2027", "--output=" + Dir.Path().string()});
    EXPECT_EQ(Bavaria.Status, 0) << Bavaria.Err;
    EXPECT_THAT(ReadAll(Dir.File("hols2027.txt")), StartsWith(Lines({"01/01", "06/01", "26/03", "29/03"})));
    EXPECT_THAT(ReadAll(Dir.File("hols2027.txt")), HasSubstr(Lines({"27/05"})));
    EXPECT_THAT(ReadAll(Dir.File("hols2027.txt")), HasSubstr(Lines({"03/10", "01/11"})));

    // Christmas Eve is a religious day, no day off.
    const TToolRun Religious =
        Run({"from-region", "de", "2027", "--include", "religious", "--force", "-o", Dir.Path().string()});
    EXPECT_EQ(Religious.Status, 0) << Religious.Err;
    EXPECT_THAT(Religious.Out, HasSubstr("\n24/12  "));

    const TToolRun Unknown =
        Run({"from-region", "de", "2027", "--include", "sporting", "--force", "-o", Dir.Path().string()});
    EXPECT_EQ(Unknown.Status, 2);
    EXPECT_THAT(Unknown.Err, StartsWith("yearcalendar-holidays: no holiday of de_de is of the kind sporting; its "
                                        "kinds: "));
}

TEST_F(FromRegion, CodesThatNameNoOneRegionAreErrorsWithSuggestions)
{
    const struct
    {
        const char* Code;
        const char* Message;
    } Cases[] = {
        {"de_dd", "no region has the code de_dd; the nearest: de_de (Germany, de)"},
        {"germany", "no region has the code germany; the nearest: de_de (Germany, de)"},
        {"be", "be has several regions, one for each language of their names: be_"},
        // A country without a national region: its own regions come first.
        {"gb", "no region has the code gb; the nearest: gb-eaw_en-gb (United Kingdom, England and Wales, en_GB), "
               "gb-nir_en-gb (United Kingdom, Northern Ireland, en_GB), gb-sct_en-gb (United Kingdom, Scotland, "
               "en_GB), "},
        {"au", "no region has the code au; the nearest: au-act_en-gb (Australia, Australian Capital Territory, "
               "en_GB), au-nsw_en-gb (Australia, New South Wales, en_GB), au-nt_en-gb (Australia, Northern "
               "Territory, en_GB), au-qld_en-gb (Australia, Queensland, en_GB), au-sa_en-gb (Australia, South "
               "Australia, en_GB), au-tas_en-gb (Australia, Tasmania, en_GB), au-vic_en-gb (Australia, Victoria, "
               "en_GB), au-wa_en-gb (Australia, Western Australia, en_GB) ("},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Code);
        const TToolRun Result = Run({"from-region", Case.Code, "2027", "-o", Dir.Path().string()});
        EXPECT_EQ(Result.Status, 2);
        EXPECT_THAT(Result.Err, StartsWith("yearcalendar-holidays: " + std::string(Case.Message)));
        EXPECT_THAT(Result.Out, IsEmpty());
    }
    const TToolRun Far = Run({"from-region", "de", "10000", "-o", Dir.Path().string()});
    EXPECT_EQ(Far.Status, 2);
    EXPECT_EQ(Far.Err, "yearcalendar-holidays: from-region reaches the years 1 to 9999 (the holiday library's rules "
                       "end there), not 10000; nothing written\n");
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path()));
}

// Easter falls on 5 April 9998 and on 28 March 9999 (as in 2027); the years after 9999 are named and
// not written, the others are.
TEST_F(FromRegion, ARangeBeyondTheLibrarysYearsWritesTheYearsItReaches)
{
    const TToolRun Result = Run({"from-region", "de", "9998..10001", "-o", Dir.Path().string()});
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(ReadAll(Dir.File("hols9998.txt")),
              Lines({"01/01", "03/04", "06/04", "01/05", "14/05", "25/05", "03/10", "25/12", "26/12"}));
    EXPECT_EQ(ReadAll(Dir.File("hols9999.txt")),
              Lines({"01/01", "26/03", "29/03", "01/05", "06/05", "17/05", "03/10", "25/12", "26/12"}));
    const std::string Beyond = "from-region reaches the years 1 to 9999 (the holiday library's rules end there), not ";
    EXPECT_THAT(Result.Out, HasSubstr("4 years, 2 written:\n9998: wrote " + Dir.File("hols9998.txt") +
                                      ", 9 dates\n9999: wrote " + Dir.File("hols9999.txt") +
                                      ", 9 dates\n10000: not "
                                      "written: " +
                                      Beyond + "10000; nothing written\n10001: not written: " + Beyond +
                                      "10001; nothing written\n"));
    EXPECT_EQ(Result.Err, "yearcalendar-holidays: " + Beyond +
                              "10000; nothing written\nyearcalendar-holidays: " + Beyond + "10001; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.File("hols10000.txt")));
}

// Taiwan's data has Buddha's Birthday (30 April in 2020) as a religious day from 2020 to 2022 only: a
// range that holds one of those years may ask for the kind, one that holds none may not.
TEST_F(FromRegion, AKindIsOneOfTheRegionsInAnyYearOfTheRange)
{
    const TToolRun Some =
        Run({"from-region", "tw_zh-tw", "2019..2020", "--include", "religious", "-o", Dir.Path().string()});
    EXPECT_EQ(Some.Status, 0) << Some.Err;
    EXPECT_THAT(ReadAll(Dir.File("hols2020.txt")), HasSubstr("\r\n30/04\r\n"));
    EXPECT_THAT(ReadAll(Dir.File("hols2019.txt")), testing::Not(HasSubstr("30/04")));

    const TToolRun None =
        Run({"from-region", "tw_zh-tw", "2027..2028", "--include", "religious", "-o", Dir.Path().string()});
    EXPECT_EQ(None.Status, 2);
    EXPECT_EQ(None.Err, "yearcalendar-holidays: no holiday of tw_zh-tw is of the kind religious; its kinds: "
                        "commemorative, public\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.File("hols2027.txt")));
}

// Of more than 20 dates the days off are kept, then the other days by date; of more than 20 days off,
// those the region's data lists first.
TEST_F(FromRegion, MoreThanTwentyDatesKeepTheDaysOffFirst)
{
    const struct
    {
        std::vector<std::string> Args;
        std::vector<std::string> Kept;
        std::vector<std::string> Left;
        const char* Told;
    } Cases[] = {
        // 25 December 2027 is a Saturday, so the Advent Sundays are 28 November and 5, 12 and 19 December.
        {{"de", "2027", "--include", "religious,cultural", "--include", "seasonal"},
         {"01/01", "26/03", "29/03", "01/05", "06/05", "17/05", "03/10", "25/12", "26/12", "28/11", "05/12"},
         {"12/12", "19/12", "24/12", "31/12"},
         "; written are all 9 days off work and 11 of the 15 days of the kinds asked for (the days off work first, "
         "then the days of the kinds asked for; of the days of the kinds asked for, the earliest); 4 dates left "
         "out:\n12/12  3. Advent\n19/12  4. Advent\n24/12  "},
        // Thailand's data marks 87 days of 2027 as days off; it lists first the main holidays (New Year,
        // Makha Bucha on 19 February, Chakri Day on 6 April, the King's birthday on 28 July, Christmas),
        // later the days of January such as the Children's Day on 12 January and Valentine's Day.
        {{"th_en-gb", "2027"},
         {"01/01", "19/02", "06/04", "01/05", "28/07", "12/08", "23/10", "05/12", "10/12", "25/12", "31/12"},
         {"08/01", "12/01", "14/02", "01/04"},
         "; written are 20 of the 87 days off work (those the holiday library lists first, in the order of the "
         "region's data); 67 dates left out:\n08/01  "},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Args.front());
        const std::string Folder = Dir.File(Case.Args.front());
        std::filesystem::create_directory(Folder);
        std::vector<std::string> Args = {"from-region"};
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        Args.insert(Args.end(), {"-o", Folder});
        const TToolRun Result = Run(Args);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        const std::string File = ReadAll(Folder + "/hols2027.txt");
        std::vector<std::string> Keys;
        for (std::size_t From = 0; From < File.size(); From = File.find("\r\n", From) + 2)
            Keys.push_back(File.substr(From, File.find("\r\n", From) - From));
        EXPECT_EQ(Keys.size(), 20u);
        EXPECT_THAT(Keys, testing::IsSupersetOf(Case.Kept));
        for (const std::string& Left : Case.Left)
            EXPECT_THAT(Keys, testing::Not(testing::Contains(Left)));
        // The file stays in date order.
        const auto Date = [](const std::string& Key) { return Key.substr(3) + Key.substr(0, 2); };
        EXPECT_TRUE(std::is_sorted(Keys.begin(), Keys.end(),
                                   [&](const std::string& A, const std::string& B) { return Date(A) < Date(B); }));
        EXPECT_THAT(Result.Err, HasSubstr(Case.Told));
    }
}

// A code reads the data of the regions it can name alone; only a code that names none reads them all.
TEST_F(FromRegion, ACodeReadsTheRegionsItNamesAlone)
{
    const struct
    {
        const char* Code;
        std::vector<std::string> Read; // empty: every region
    } Cases[] = {
        {"de-by_de", {"de-by_de"}},
        {"DE", {"de_de"}},
        {"be", {"be_fr", "be_nl", "be_wa"}},
        {"gb", {}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Code);
        TCountedRegions Counted;
        RunTool({"from-region", Case.Code, "2027", "--force", "-o", Dir.Path().string()}, &Counted);
        std::sort(Counted.Read.begin(), Counted.Read.end());
        if (Case.Read.empty())
            EXPECT_GT(Counted.Read.size(), 100u);
        else
            EXPECT_EQ(Counted.Read, Case.Read);
    }
}

TEST_F(FromRegion, RegionsAreListedOneALineByCountryTheNationalRegionFirst)
{
    const TToolRun Result = Run({"regions"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_THAT(Result.Out, ContainsRegex("\nde_de +Germany +de\n"));
    EXPECT_THAT(Result.Out, ContainsRegex("\nde-by_de +Germany, Bavaria +de\n"));
    EXPECT_THAT(Result.Out, ContainsRegex("\nat_de +Austria +de\n"));
    std::istringstream In(Result.Out);
    std::vector<std::string> Codes;
    for (std::string Line; std::getline(In, Line);)
        Codes.push_back(Line.substr(0, Line.find(' ')));
    EXPECT_GT(Codes.size(), 100u);
    const auto Country = [](const std::string& Code) { return Code.substr(0, Code.find_first_of("-_")); };
    EXPECT_TRUE(std::is_sorted(Codes.begin(), Codes.end(),
                               [&](const std::string& A, const std::string& B) { return Country(A) < Country(B); }));
    const auto Germany = std::find(Codes.begin(), Codes.end(), "de_de");
    ASSERT_NE(Germany, Codes.end());
    EXPECT_EQ(Germany[1].substr(0, 3), "de-");
    EXPECT_NE(Germany[-1].substr(0, 3), "de-");
}

} // namespace
