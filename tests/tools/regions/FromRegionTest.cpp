/*
 * Runs the holidays tool inside the test process and checks its exit status, its two output
 * streams and the files it leaves on disk. A test passes an argument list to Run, then compares
 * the written bytes, read by ReadAll, with the expected text built by Lines. Runs within one test
 * share a temporary folder and a region table, so files from an earlier run are still there for a
 * later one; GoogleTest builds a new fixture for each test.
 */
#include "tools/holidays/HolidaysTool.h"
#include "tools/holidays/KHolidaysRegions.h"

#include "tests/support/CalendarTest.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

struct TRun
{
    // In these tests 0 means the command succeeded and 2 that its arguments were refused.
    int Status;
    std::string Out;
    std::string Err;
};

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
    TRun Run(std::vector<std::string> Args)
    {
        std::ostringstream Out;
        std::ostringstream Err;
        const int Status = RunHolidaysTool(Args, Out, Err, &Regions);
        return {Status, Out.str(), Err.str()};
    }

    TKHolidaysRegions Regions;
    TTempDir Dir;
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
        // All four regions write the name hols2027.txt and no --force is given, so each gets a
        // folder of its own.
        const std::string Folder = Dir.File(Case.Code);
        std::filesystem::create_directory(Folder);
        const TRun Result = Run({"from-region", Case.Code, "2027", "--output", Folder});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        // Comparing the whole file also catches extra dates, a wrong order and wrong line ends.
        EXPECT_EQ(ReadAll(Folder + "/hols2027.txt"), Lines(Case.Days));
        EXPECT_THAT(Result.Out, StartsWith("wrote " + Folder + "/hols2027.txt with " +
                                           std::to_string(Case.Days.size()) + " dates:\n01/01  "));
        EXPECT_THAT(Result.Err, IsEmpty());
    }
}

// 2028: Easter on 16 April; 2029: Easter on 1 April.
TEST_F(FromRegion, ARangeWritesEachYear)
{
    const TRun Result = Run({"from-region", "de_de", "2028..2029", "-o", Dir.Path().string()});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    // The movable days follow Easter by fixed distances: from 16 April, 2 days back is 14/04, 1 on
    // is 17/04, 39 on is 25/05 and 50 on is 05/06.
    EXPECT_EQ(ReadAll(Dir.File("hols2028.txt")),
              Lines({"01/01", "14/04", "17/04", "01/05", "25/05", "05/06", "03/10", "25/12", "26/12"}));
    EXPECT_EQ(ReadAll(Dir.File("hols2029.txt")),
              Lines({"01/01", "30/03", "02/04", "01/05", "10/05", "21/05", "03/10", "25/12", "26/12"}));
    EXPECT_THAT(Result.Out, HasSubstr("2 years, 2 written:\n2028: wrote " + Dir.File("hols2028.txt") +
                                      ", 9 dates\n2029: wrote " + Dir.File("hols2029.txt") + ", 9 dates\n"));
}

// All three runs aim at hols2027.txt in the same folder, which is why the second and third pass
// --force.
TEST_F(FromRegion, AStateAndTheKindsOfDaysAskedFor)
{
    // Bavaria adds Epiphany, Corpus Christi and All Saints to the national days.
    const TRun Bavaria = Run({"from-region", "de-by_de", "2027", "--output=" + Dir.Path().string()});
    EXPECT_EQ(Bavaria.Status, 0) << Bavaria.Err;
    EXPECT_THAT(ReadAll(Dir.File("hols2027.txt")), StartsWith(Lines({"01/01", "06/01", "26/03", "29/03"})));
    EXPECT_THAT(ReadAll(Dir.File("hols2027.txt")), HasSubstr(Lines({"27/05"})));
    // Two dates in one Lines call must be neighbours in the file, so this also shows that nothing
    // stands between 03/10 and 01/11.
    EXPECT_THAT(ReadAll(Dir.File("hols2027.txt")), HasSubstr(Lines({"03/10", "01/11"})));

    // Christmas Eve is a religious day, no day off.
    const TRun Religious =
        Run({"from-region", "de", "2027", "--include", "religious", "--force", "-o", Dir.Path().string()});
    EXPECT_EQ(Religious.Status, 0) << Religious.Err;
    EXPECT_THAT(Religious.Out, HasSubstr("\n24/12  "));

    const TRun Unknown =
        Run({"from-region", "de", "2027", "--include", "sporting", "--force", "-o", Dir.Path().string()});
    EXPECT_EQ(Unknown.Status, 2);
    // The argument was de, yet the message says de_de: the short code is resolved before the kind
    // is checked.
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
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Code);
        const TRun Result = Run({"from-region", Case.Code, "2027", "-o", Dir.Path().string()});
        EXPECT_EQ(Result.Status, 2);
        // Only the start is compared, which leaves open what further suggestions follow.
        EXPECT_THAT(Result.Err, StartsWith("yearcalendar-holidays: " + std::string(Case.Message)));
        EXPECT_THAT(Result.Out, IsEmpty());
    }
    const TRun Far = Run({"from-region", "de", "10000", "-o", Dir.Path().string()});
    EXPECT_EQ(Far.Status, 2);
    EXPECT_EQ(Far.Err, "yearcalendar-holidays: from-region reaches the years 1 to 9999 (the holiday library's rules "
                       "end there), not 10000; nothing written\n");
    // The folder served every run above, so finding it empty shows that none of the refused
    // commands wrote a file.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path()));
}

TEST_F(FromRegion, RegionsAreListedOneALineByCountryTheNationalRegionFirst)
{
    const TRun Result = Run({"regions"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_THAT(Result.Out, ContainsRegex("\nde_de +Germany +de\n"));
    EXPECT_THAT(Result.Out, ContainsRegex("\nde-by_de +Germany, Bavaria +de\n"));
    EXPECT_THAT(Result.Out, ContainsRegex("\nat_de +Austria +de\n"));
    std::istringstream In(Result.Out);
    std::vector<std::string> Codes;
    for (std::string Line; std::getline(In, Line);)
        Codes.push_back(Line.substr(0, Line.find(' ')));
    EXPECT_GT(Codes.size(), 100u);
    // Cuts at the first hyphen or underscore: de-by_de and de_de both give de.
    const auto Country = [](const std::string& Code) { return Code.substr(0, Code.find_first_of("-_")); };
    // Only countries are compared, so the order of regions within one country is not tested here.
    EXPECT_TRUE(std::is_sorted(Codes.begin(), Codes.end(),
                               [&](const std::string& A, const std::string& B) { return Country(A) < Country(B); }));
    const auto Germany = std::find(Codes.begin(), Codes.end(), "de_de");
    // Must stop the test on failure, because the next lines index from this iterator.
    ASSERT_NE(Germany, Codes.end());
    // The entry after de_de is a German state and the one before is not, so the national region
    // leads its group.
    EXPECT_EQ(Germany[1].substr(0, 3), "de-");
    EXPECT_NE(Germany[-1].substr(0, 3), "de-");
}

} // namespace
