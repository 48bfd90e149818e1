/*
 * Runs the iCalendar import against a temporary folder and checks the exit status, both output
 * streams, the bytes written and the names left in the output folder. Small builders put together
 * the calendar text, and the fixture's Import writes it to disk and calls ImportIcs. Tests that
 * need an unusual input path or output folder fill in the request themselves. Listing the folder
 * after a run is what shows that no temporary or partial file stayed behind.
 */
#include "tools/holidays/FromIcs.h"

#include "calendar/HolidayList.h"
#include "calendar/HolidayLoader.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::string_literals;

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StrEq;

// Events is put in as it stands, so it must consist of whole events that end in CR LF.
std::string Calendar(const std::string& Events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Calendar tests//EN\r\n" + Events + "END:VCALENDAR\r\n";
}

// Lines carries the date properties, each ended by CR LF, since END:VEVENT follows directly.
// Nothing here forces a whole-day event: a DTSTART with a time of day works as well.
std::string AllDay(const std::string& Uid, const std::string& Summary, const std::string& Lines)
{
    return "BEGIN:VEVENT\r\nUID:" + Uid + "\r\nSUMMARY:" + Summary + "\r\n" + Lines + "END:VEVENT\r\n";
}

// A yearly New Year's Day with 2027 taken out, Easter Monday by its dates, and Christmas over two days.
const std::string Holidays = Calendar(
    AllDay("new-year", "New Year's Day",
           "DTSTART;VALUE=DATE:20200101\r\nRRULE:FREQ=YEARLY\r\nEXDATE;VALUE=DATE:20270101\r\n") +
    AllDay("easter", "Easter Monday", "DTSTART;VALUE=DATE:20250421\r\nRDATE;VALUE=DATE:20260406,20270329\r\n") +
    AllDay("christmas", "Christmas", "DTSTART;VALUE=DATE:20201225\r\nDURATION:P2D\r\nRRULE:FREQ=YEARLY\r\n"));

// The first day of each month of 2026 and the 15th of its first eleven months: 23 dates.
std::string TwentyThreeDates()
{
    // Twelve firsts and eleven middles make 23, three more than the twenty lines the calendar
    // reads. The events are added in date order.
    std::string Events;
    for (int Month = 1; Month <= 12; ++Month) {
        const std::string Mm = (Month < 10 ? "0" : "") + std::to_string(Month);
        Events += AllDay("first-" + Mm, "First " + Mm, "DTSTART;VALUE=DATE:2026" + Mm + "01\r\n");
        if (Month <= 11)
            Events += AllDay("middle-" + Mm, "Middle " + Mm, "DTSTART;VALUE=DATE:2026" + Mm + "15\r\n");
    }
    return Calendar(Events);
}

std::string ReadAll(const std::string& Path)
{
    // Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    return Bytes.str();
}

std::vector<std::string> FilesIn(const std::filesystem::path& Folder)
{
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    // A directory iterator promises no order, and ElementsAre compares in order. Subfolders are
    // listed by name too, but not entered.
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Each test gets a new fixture, and so an empty folder and empty streams.
class FromIcs : public TCalendarTest
{
protected:
    void SetUp() override
    {
        // Output is a folder of its own so that the input file, written beside it, does not turn
        // up in FilesIn(Output).
        std::filesystem::create_directory(Dir.Path() / "out");
        Output = (Dir.Path() / "out").string();
    }

    // Runs one import and returns its status. It can be called repeatedly in a test: the input
    // file is overwritten at the same path, while the output folder keeps what earlier calls
    // wrote.
    int Import(const std::string& Ics, const std::string& Year, bool Force = false)
    {
        // Cleared first, so that the expectations after a call see the messages of that call
        // alone.
        Out.str("");
        Err.str("");
        TFromIcsRequest Request;
        Request.IcsPath = Dir.Write("holidays.ics", Ics);
        Request.YearText = Year;
        Request.Folder = Output;
        Request.Force = Force;
        return ImportIcs(Request, Out, Err);
    }

    TTempDir Dir;
    std::string Output;
    std::ostringstream Out;
    std::ostringstream Err;
};

TEST_F(FromIcs, WritesTheDatesOfTheYearWithCrLf)
{
    // EXDATE takes 1 January 2027 out, RDATE supplies 29 March, and the two-day duration turns
    // Christmas into 25 and 26 December: three lines.
    ASSERT_EQ(Import(Holidays, "2027"), 0) << Err.str();
    EXPECT_EQ(ReadAll(Output + "/hols2027.txt"), "29/03\r\n25/12\r\n26/12\r\n");
    EXPECT_EQ(Out.str(), "wrote " + Output +
                             "/hols2027.txt with 3 dates:\n29/03  Easter Monday\n25/12  Christmas\n"
                             "26/12  Christmas\n");
    EXPECT_THAT(Err.str(), IsEmpty());
    EXPECT_THAT(FilesIn(Output), ElementsAre("hols2027.txt"));
}

// The calendar's own loading of the written file marks exactly the imported days and no other.
TEST_F(FromIcs, TheCalendarMarksExactlyTheImportedDays)
{
    ASSERT_EQ(Import(Holidays, "2026"), 0) << Err.str();
    // No answer is queued for the dialog, so a run of it would fail the test.
    const THolidayLoad Loaded = LoadHolidays(Output, 2026, ChooserOf(Scripted.HolidayFileDialog));
    ASSERT_TRUE(Loaded.Loaded()) << Loaded.Failure;
    EXPECT_EQ(Loaded.Year, 2026);
    // The pairs are day then month, so {6, 4} is 6 April, the RDATE of Easter Monday for 2026.
    const std::set<std::pair<int, int>> Expected = {{1, 1}, {6, 4}, {25, 12}, {26, 12}};
    // The loops also pass over days that don't exist, such as 31 February; those must come out
    // unmarked too.
    for (int Month = 1; Month <= 12; ++Month)
        for (int Day = 1; Day <= 31; ++Day)
            EXPECT_EQ(Loaded.Holidays.IsHoliday(HolidayKey(Day, Month)), Expected.count({Day, Month}) == 1)
                << Day << "/" << Month;
}

TEST_F(FromIcs, MoreThanTwentyDatesWriteTheFirstTwentyAndListTheRest)
{
    ASSERT_EQ(Import(TwentyThreeDates(), "2026"), 0) << Err.str();
    // In date order each month gives its 1st and 15th, so the first twenty dates end at 15
    // October. The 1st and 15th of November and the 1st of December are left out.
    std::string Expected;
    for (int Month = 1; Month <= 10; ++Month) {
        const std::string Mm = (Month < 10 ? "0" : "") + std::to_string(Month);
        Expected += "01/" + Mm + "\r\n15/" + Mm + "\r\n";
    }
    EXPECT_EQ(ReadAll(Output + "/hols2026.txt"), Expected);
    EXPECT_EQ(Err.str(),
              "yearcalendar-holidays: 23 dates fall in 2026, but the calendar reads only the first 20 lines, "
              "one date a line; "
              "3 dates left out:\n01/11  First 11\n15/11  Middle 11\n01/12  First 12\n");

    // And the calendar takes all twenty without a notice.
    const THolidayLoad Loaded = LoadHolidays(Output, 2026, ChooserOf(Scripted.HolidayFileDialog));
    // Only the twenty dates kept are in the file, so the loader meets no surplus line to report.
    EXPECT_EQ(Loaded.Holidays.Count, 20);
    EXPECT_THAT(Loaded.Notice, IsEmpty());
}

TEST_F(FromIcs, ARuleMoreOftenThanDailyIsNamedOnStandardError)
{
    ASSERT_EQ(
        Import(Calendar(AllDay("watch", "Night watch", "DTSTART:20260310T220000\r\nRRULE:FREQ=HOURLY\r\n")), "2026"),
        0);
    EXPECT_EQ(ReadAll(Output + "/hols2026.txt"), "10/03\r\n");
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: the event \"Night watch\" repeats hourly or more often; only its "
                         "first time and its extra dates are taken\n");
}

TEST_F(FromIcs, AnExistingFileIsKeptUnlessForced)
{
    // The file that is already there holds a date the import would not produce, so the contents
    // show which of the two survived.
    const std::string Target = Dir.Write("out/hols2026.txt", "24/12\r\n");
    EXPECT_EQ(Import(Holidays, "2026"), 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Target + " already exists; give --force to replace it\n");
    EXPECT_EQ(ReadAll(Target), "24/12\r\n");
    EXPECT_THAT(FilesIn(Output), ElementsAre("hols2026.txt"));

    // The same input with Force set replaces the whole file: 24/12 is gone, not merged with the
    // new dates. The listing afterwards shows that replacing leaves no second file.
    EXPECT_EQ(Import(Holidays, "2026", true), 0) << Err.str();
    EXPECT_EQ(ReadAll(Target), "01/01\r\n06/04\r\n25/12\r\n26/12\r\n");
    EXPECT_THAT(FilesIn(Output), ElementsAre("hols2026.txt"));
}

TEST_F(FromIcs, ErrorsWriteNothing)
{
    // Messages can name the input before it exists, because Dir.File only composes the path;
    // Import writes the file there later. The years 0 and 65536 lie just outside both ends of the
    // valid range.
    const struct
    {
        const char* Name;
        std::string Ics;
        std::string Year;
        std::string Message;
    } Cases[] = {
        {"no calendar", "01/01\r\n", "2026",
         Dir.File("holidays.ics") + " is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)"},
        {"year 0", Holidays, "0", "'0' is not a valid year (1 to 65535)"},
        {"year 65536", Holidays, "65536", "'65536' is not a valid year (1 to 65535)"},
        {"no number", Holidays, "20x6", "'20x6' is not a valid integer value"},
        {"no event in the year", Calendar(AllDay("once", "Once", "DTSTART;VALUE=DATE:20250606\r\n")), "2026",
         "no event of " + Dir.File("holidays.ics") + " falls in 2026; nothing written"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Import(Case.Ics, Case.Year), 2);
        EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Case.Message + "\n");
        EXPECT_THAT(Out.str(), IsEmpty());
        // The cases share one output folder, so this holds only as long as no earlier case has
        // written anything.
        EXPECT_THAT(FilesIn(Output), IsEmpty());
    }
}

TEST_F(FromIcs, FilesThatCannotBeReadOrWrittenGiveTheirCause)
{
    // Import would write the input file and use the prepared folder, so the request is filled in
    // by hand to point at paths that are missing or of the wrong kind.
    TFromIcsRequest Request;
    Request.YearText = "2026";
    Request.Folder = Output;
    Request.IcsPath = Dir.File("missing.ics");
    EXPECT_EQ(ImportIcs(Request, Out, Err), 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Request.IcsPath + ": File not found\n");

    // A FIFO without a writer would block a plain open for good; it is refused at once instead.
    Err.str("");
    Request.IcsPath = Dir.File("holidays-pipe.ics");
    // Mode 0600 lets the owner open the pipe, so the refusal comes from its kind and not from
    // missing rights.
    ASSERT_EQ(::mkfifo(Request.IcsPath.c_str(), 0600), 0);
    EXPECT_EQ(ImportIcs(Request, Out, Err), 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Request.IcsPath + ": Not a regular file\n");

    Err.str("");
    Request.IcsPath = Dir.Write("holidays.ics", Holidays);
    // The input is valid here, which leaves the missing folder as the cause. The import is
    // expected to report it and not to create it.
    Request.Folder = Dir.File("no-such-folder");
    EXPECT_EQ(ImportIcs(Request, Out, Err), 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: cannot write " + Request.Folder + "/hols2026.txt: Path not found\n");
    EXPECT_THAT(FilesIn(Output), IsEmpty());
}

// A write that fails part way (here at a file size limit) leaves neither the file nor the temporary.
TEST_F(FromIcs, AWriteThatFailsPartWayLeavesNothing)
{
    TFromIcsRequest Request;
    // Written before the limit is set, since the limit holds for this whole process and would cut
    // the input short as well.
    Request.IcsPath = Dir.Write("holidays.ics", TwentyThreeDates());
    Request.YearText = "2026";
    Request.Folder = Output;
    rlimit Old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error that
    // the import can report.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    // Twenty lines of 7 bytes make 140, so a limit of 30 stops the write inside the fifth line.
    // Only the soft limit is lowered, which lets the process raise it again afterwards.
    Small.rlim_cur = 30;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const int Status = ImportIcs(Request, Out, Err);
    // Limit and handler are put back before any expectation runs, so that a failed check cannot
    // leave them in force for later tests or for the test runner's own files.
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_EQ(Status, 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: cannot write " + Output + "/hols2026.txt: File too large\n");
    EXPECT_THAT(FilesIn(Output), IsEmpty());
}

TEST_F(FromIcs, FilesThatAreNoTextSayWhatTheyAre)
{
    // The byte-order mark is a literal of its own because the hex escape would otherwise take in
    // the B that follows. The s suffix keeps the NUL bytes; a plain literal would end at the first
    // one when made into a string.
    const std::string Utf16 = std::string("\xFF\xFE") + "B\0E\0G\0I\0N\0"s;
    // In the second case the NUL goes in at byte 40, inside the PRODID line, so the file still
    // begins like a proper calendar and has to be refused for the NUL alone.
    const struct
    {
        const char* Name;
        std::string Bytes;
        const char* What;
    } Cases[] = {
        {"UTF-16", Utf16,
         "UTF-16 text (it begins with a UTF-16 byte-order mark), in which every character takes two bytes"},
        {"NUL bytes", Holidays.substr(0, 40) + '\0' + Holidays.substr(40),
         "a file with NUL bytes, as UTF-16 text without a byte-order mark or a word-processor document has"},
        {"a PNG picture", "\x89PNG\r\n\x1A\n....", "a PNG picture"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Import(Case.Bytes, "2026"), 2);
        EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Dir.File("holidays.ics") + " is no iCalendar file: it is " +
                                 Case.What + "; export the calendar again as iCalendar (.ics), which is plain text\n");
        EXPECT_THAT(FilesIn(Output), IsEmpty());
    }
}

// A file over the size limit is refused before it is read: here one of holes only, made in no time.
TEST_F(FromIcs, AFileOverTheSizeLimitIsRefusedUnread)
{
    TFromIcsRequest Request;
    Request.IcsPath = Dir.Write("huge.ics", "");
    // One byte over is the smallest size that is refused. The message gives 65 MiB for it because
    // the size is rounded up; rounded down, it would read as the permitted 64.
    std::filesystem::resize_file(Request.IcsPath, MaxIcsFileSize + 1);
    Request.YearText = "2026";
    Request.Folder = Output;
    EXPECT_EQ(ImportIcs(Request, Out, Err), 2);
    EXPECT_EQ(Err.str(),
              "yearcalendar-holidays: " + Request.IcsPath +
                  ": too large for a calendar of holidays (65 MiB; at most 64 MiB are read); nothing written\n");
    EXPECT_THAT(FilesIn(Output), IsEmpty());
}

TEST_F(FromIcs, AFolderInTheWayIsNamedWithOrWithoutForce)
{
    // The folder takes the very name the import wants to write to.
    std::filesystem::create_directory(Output + "/hols2026.txt");
    // Force replaces files only: both rounds expect the same message, and the folder is still
    // there after each.
    for (const bool Force : {false, true}) {
        SCOPED_TRACE(Force);
        EXPECT_EQ(Import(Holidays, "2026", Force), 2);
        EXPECT_EQ(Err.str(), "yearcalendar-holidays: cannot write " + Output +
                                 "/hols2026.txt: a folder has that name; rename or remove the folder\n");
        EXPECT_THAT(FilesIn(Output), ElementsAre("hols2026.txt"));
    }
}

TEST_F(FromIcs, AnOutputThatIsAFileIsNamed)
{
    TFromIcsRequest Request;
    Request.IcsPath = Dir.Write("holidays.ics", Holidays);
    Request.YearText = "2026";
    // Write returns the path of the file it made, and that path is then given as the output
    // folder.
    Request.Folder = Dir.Write("plain-file", "x");
    EXPECT_EQ(ImportIcs(Request, Out, Err), 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: cannot write " + Request.Folder + "/hols2026.txt: " + Request.Folder +
                             " is a file, not a folder; give a folder to --output\n");
}

// A rule libical cannot read is named with its event; the other events are written.
TEST_F(FromIcs, ARuleThatCannotBeReadIsNamed)
{
    // BYEASTER is not a rule part the library knows, so Easter Monday is dropped with its start
    // date. Labour Day repeats yearly from 2020 and gives 01/05 for 2027, and the status is still
    // 0.
    ASSERT_EQ(Import(Calendar(AllDay("easter", "Easter Monday",
                                     "DTSTART;VALUE=DATE:20200413\r\nRRULE:FREQ=YEARLY;BYEASTER=1\r\n") +
                              AllDay("may", "Labour Day", "DTSTART;VALUE=DATE:20200501\r\nRRULE:FREQ=YEARLY\r\n")),
                     "2027"),
              0);
    EXPECT_EQ(ReadAll(Output + "/hols2027.txt"), "01/05\r\n");
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Dir.File("holidays.ics") +
                             ": the event \"Easter Monday\": the iCalendar library cannot read "
                             "RRULE:FREQ=YEARLY;BYEASTER=1; it is left out\n");
}

TEST_F(FromIcs, ARangeWritesEachYearAndSumsUp)
{
    // A file for the middle year exists beforehand, so the run has to go on past a failure to
    // reach 2028.
    const std::string Kept = Dir.Write("out/hols2027.txt", "24/12\r\n");
    // One year not written is enough for status 2, even though the other two files are made.
    EXPECT_EQ(Import(Holidays, "2026..2028"), 2);
    EXPECT_EQ(ReadAll(Output + "/hols2026.txt"), "01/01\r\n06/04\r\n25/12\r\n26/12\r\n");
    EXPECT_EQ(ReadAll(Kept), "24/12\r\n");
    // The EXDATE concerns 2027 alone, so New Year's Day is back in 2028. Easter Monday has no date
    // listed after 2027, which leaves three lines.
    EXPECT_EQ(ReadAll(Output + "/hols2028.txt"), "01/01\r\n25/12\r\n26/12\r\n");
    EXPECT_THAT(Out.str(), HasSubstr("3 years, 2 written:\n2026: wrote " + Output +
                                     "/hols2026.txt, 4 dates\n2027: not "
                                     "written: " +
                                     Kept + " already exists; give --force to replace it\n2028: wrote " + Output +
                                     "/hols2028.txt, 3 dates\n"));
    // The year not written is named here as well as in the summary on the other stream.
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: " + Kept + " already exists; give --force to replace it\n");

    // A backwards range is refused as a whole and not swapped round. Import has cleared Err, so
    // this message stands alone.
    EXPECT_EQ(Import(Holidays, "2028..2026"), 2);
    EXPECT_EQ(Err.str(), "yearcalendar-holidays: the range 2028..2026 runs backwards; give the first year first, as "
                         "2026..2028\n");
}

} // namespace
