/*
 * Drives the yearcalendar-holidays command through RunTool and compares each run's Status, Out and
 * Err with fixed text. Tables of argument lists cover the help and the wrong command lines. One
 * test goes through real work: it imports a small iCalendar file into a temporary folder, imports
 * it again, then checks the file written, so its runs depend on their order. Status 0 stands for
 * help and finished work, 2 for a command that cannot be carried out as given.
 */
#include "tests/support/CalendarTest.h"
#include "tests/support/HolidaysToolRun.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class HolidaysTool : public TCalendarTest
{
};

TEST_F(HolidaysTool, HelpForTheCommandAndEachSubcommand)
{
    // Usage is matched as a prefix: a row ending in a line feed fixes the whole first line, the
    // others leave open what follows.
    const struct
    {
        std::vector<std::string> Args;
        const char* Usage;
    } Cases[] = {
        {{"--help"}, "Usage: yearcalendar-holidays COMMAND"},
        {{"-h"}, "Usage: yearcalendar-holidays COMMAND"},
        {{"check", "--help"}, "Usage: yearcalendar-holidays check FILE\n"},
        {{"from-ics", "x.ics", "--help"}, "Usage: yearcalendar-holidays from-ics FILE.ics YEAR [--output FOLDER]"},
        {{"from-region", "-h"}, "Usage: yearcalendar-holidays from-region REGION YEAR [--output FOLDER]"},
        {{"regions", "--help"}, "Usage: yearcalendar-holidays regions\n"},
    };
    for (const auto& Case : Cases) {
        // back() needs at least one argument, which each row here has; the table of wrong command
        // lines has an empty row and is traced by Problem instead.
        SCOPED_TRACE(Case.Args.back());
        const TToolRun Result = RunTool(Case.Args);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_THAT(Result.Out, StartsWith(Case.Usage));
        EXPECT_THAT(Result.Err, IsEmpty());
    }
    EXPECT_EQ(RunTool({"--version"}).Out, "yearcalendar-holidays 1.0.0\n");
    // Every spelling of the output option is in the main help and in the help of both commands that write.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"from-ics", "--help"},
          std::vector<std::string>{"from-region", "--help"}})
        EXPECT_THAT(RunTool(Args).Out, HasSubstr("-o FOLDER, --output FOLDER, --output=FOLDER\n"));
    // The main help shows the commands that make a file first, then the check.
    const std::string Main = RunTool({"--help"}).Out;
    // The two leading spaces are part of the match, so a name after a single space, as in a usage
    // line, does not count.
    EXPECT_LT(Main.find("  regions"), Main.find("  from-region"));
    EXPECT_LT(Main.find("  from-region"), Main.find("  from-ics"));
    EXPECT_LT(Main.find("  from-ics"), Main.find("  check"));
}

TEST_F(HolidaysTool, AWrongCommandLineIsAnErrorWithTheUsage)
{
    const struct
    {
        // The program's own name is left out, so an empty list is the command typed alone.
        std::vector<std::string> Args;
        const char* Problem;
    } Cases[] = {
        {{}, "no command given"},
        {{"import"}, "unknown command import"},
        {{"check"}, "check needs a FILE"},
        {{"check", "a.txt", "b.txt"}, "check takes one FILE"},
        {{"from-ics", "x.ics"}, "from-ics needs FILE.ics and YEAR"},
        {{"from-ics", "x.ics", "2026", "--output"}, "--output needs a FOLDER"},
        {{"from-ics", "x.ics", "2026", "--frce"}, "unknown option --frce"},
        {{"from-ics", "x.ics", "2026", "--output="},
         "--output needs a FOLDER, not an empty one (. is the current folder)"},
        {{"from-ics", "x.ics", "2026", "-o", ""},
         "--output needs a FOLDER, not an empty one (. is the current folder)"},
        {{"from-ics", "x.ics", "2026", "--include", "religious"}, "unknown option --include"},
        {{"from-region", "de"}, "from-region needs REGION and YEAR"},
        {{"from-region", "de", "2027", "--include"}, "--include needs a KIND"},
        {{"regions", "de"}, "regions takes no arguments"},
    };
    // The arguments are judged first: from-region without its YEAR gets a usage error here, not
    // the message about the holiday library.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Problem);
        const TToolRun Result = RunTool(Case.Args);
        EXPECT_EQ(Result.Status, 2);
        // The line feeds after Problem make it the whole rest of the first line, so a longer
        // message fails.
        EXPECT_THAT(Result.Err, StartsWith("yearcalendar-holidays: " + std::string(Case.Problem) + "\n\nUsage: "));
        EXPECT_THAT(Result.Out, IsEmpty());
    }
}

TEST_F(HolidaysTool, SubcommandsRunWithTheirArguments)
{
    TTempDir Dir;
    const std::string Ics = Dir.Write("h.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                                               "UID:a\r\nDTSTART;VALUE=DATE:20260501\r\nSUMMARY:May Day\r\n"
                                               "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const TToolRun Import = RunTool({"from-ics", Ics, "2026", "--output", Dir.Path().string()});
    EXPECT_EQ(Import.Status, 0) << Import.Err;
    // The file of the first import is still in the folder, hence --force. Options stand before and
    // between the operands here, and the folder is joined to its option by an equals sign.
    const TToolRun Again = RunTool({"from-ics", "--force", Ics, "--output=" + Dir.Path().string(), "2026"});
    EXPECT_EQ(Again.Status, 0) << Again.Err;
    const TToolRun Check = RunTool({"check", Dir.File("hols2026.txt")});
    EXPECT_EQ(Check.Status, 0);
    EXPECT_THAT(Check.Out, HasSubstr("line 1: 01/05 marks 1 May\n"));
}

// Without a holiday library the commands that need one say so.
TEST_F(HolidaysTool, RegionCommandsNeedAHolidayLibrary)
{
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"regions"}, std::vector<std::string>{"from-region", "de", "2027"}}) {
        SCOPED_TRACE(Args.front());
        const TToolRun Result = RunTool(Args);
        EXPECT_EQ(Result.Status, 2);
        // The whole of Err is compared, so no usage may follow, unlike after a wrong command line
        // with the same status.
        EXPECT_EQ(Result.Err,
                  "yearcalendar-holidays: this build has no holiday library; " + Args.front() + " is not available\n");
    }
}

} // namespace
