/*
 * Runs CheckHolidayFile on files of known content and pins down its report, its error text and its
 * exit status. A table pairs a file's name and bytes with the lines and the status expected; one
 * parameterised test writes the bytes to a temporary directory, adds the path to the expected
 * lines that carry it, and compares. Two plain tests cover paths that cannot be read and the
 * calendar's sample files. In these cases 0 goes with a file that needs no correction, 1 with one
 * that does, and 2, with text on the error stream, with one that could not be read.
 */
#include "tools/holidays/HolidayCheck.h"

#include "tests/support/CalendarTest.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StrEq;

std::vector<std::string> LinesOf(const std::string& Text)
{
    std::vector<std::string> Lines;
    std::istringstream In(Text);
    // getline drops the line feed and gives no empty element after the last one, so "a\nb\n"
    // yields a and b, and an empty text yields nothing. A carriage return would stay at the end of
    // its line and fail the comparison.
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);
    return Lines;
}

struct TCheckCase
{
    // Becomes the last part of the googletest name, so it must be unique in the table and hold no
    // blanks or dashes.
    const char* Name;
    // Part of the input, not just a place to write to: 29/02 is refused in hols2025.txt, accepted
    // in hols2024.txt, and accepted with a remark in holidays.txt.
    const char* FileName;
    // A string with a length of its own, because some cases hold NUL bytes.
    std::string Bytes;
    std::vector<std::string> Report; // without the path in front of the summary
    int Exit;
};

// The first day of twelve months, then the second day of ten: 12 + 10 = 22 lines, two more than
// are read. The dates all differ, so no line is reported as a repeat and the case shows the limit
// alone.
std::string TwentyTwoLines()
{
    std::string Bytes;
    for (int Month = 1; Month <= 12; ++Month)
        Bytes += "01/" + std::string(Month < 10 ? "0" : "") + std::to_string(Month) + "\r\n";
    for (int Month = 1; Month <= 10; ++Month)
        Bytes += "02/" + std::string(Month < 10 ? "0" : "") + std::to_string(Month) + "\r\n";
    return Bytes;
}

// Must stay in step with TwentyTwoLines: the same dates in the same order, under the line numbers
// they have in the file.
std::vector<std::string> TwentyTwoLinesReport()
{
    const char* const Months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    std::vector<std::string> Report;
    for (int Month = 1; Month <= 12; ++Month)
        Report.push_back("line " + std::to_string(Month) + ": 01/" + (Month < 10 ? "0" : "") + std::to_string(Month) +
                         " marks 1 " + Months[Month - 1]);
    for (int Month = 1; Month <= 8; ++Month)
        Report.push_back("line " + std::to_string(12 + Month) + ": 02/0" + std::to_string(Month) + " marks 2 " +
                         Months[Month - 1]);
    Report.push_back("line 21: \"02/09\" is not used: only the first 20 lines are read; remove lines to make room");
    Report.push_back("line 22: \"02/10\" is not used: only the first 20 lines are read; remove lines to make room");
    // The summary counts the 20 lines read, not the 22 in the file. The two left over are what
    // makes the status 1, as the other 20 are in order.
    Report.push_back("20 lines read, all mark a date; 2 lines are not used");
    return Report;
}

// Literals are split after escapes such as \xBF, \x1A and \0 where a digit follows, since the
// digit would be taken into the escape. Cases with NUL bytes give the length as well, because a
// string built from the bare literal would end at the first NUL; the length must be changed with
// the bytes, as in 7 + 2 + 6 = 15 for NulBytes. The overlong line has 5 + 300 = 305 characters, of
// which the report quotes the first 255, that is 25/12 and 250 zeros.
const TCheckCase CheckCases[] = {
    {"CleanFile",
     "hols2025.txt",
     "01/01\r\n01/05\r\n09/08\r\n25/12\r\n",
     {"line 1: 01/01 marks 1 January", "line 2: 01/05 marks 1 May", "line 3: 09/08 marks 9 August",
      "line 4: 25/12 marks 25 December", "4 lines read, all mark a date"},
     0},
    {"LastLineWithoutBreakAndUtf8MarkAndLoneLineFeeds",
     "hols2025.txt",
     "\xEF\xBB\xBF"
     "03/10\n26/12",
     {"line 1: 03/10 marks 3 October", "line 2: 26/12 marks 26 December", "2 lines read, all mark a date"},
     0},
    {"NotTwoDigitsEach",
     "hols2025.txt",
     "1/5\r\n",
     {"line 1: \"1/5\" marks nothing: the day and the month take two digits each; write 01/05",
      "1 line read, 0 mark a date, 1 marks nothing"},
     1},
    {"BlanksAndTabsAroundTheDate",
     "hols2025.txt",
     "05/01 \r\n\t09/08\r\n 1/5 \r\n",
     {"line 1: \"05/01 \" marks nothing: the blanks or tabs around the date are part of the line; write 05/01",
      "line 2: \"\\t09/08\" marks nothing: the blanks or tabs around the date are part of the line; write 09/08",
      "line 3: \" 1/5 \" marks nothing: the blanks or tabs around the date are part of the line; the day and the "
      "month take two digits each; write 01/05",
      "3 lines read, 0 mark a date, 3 mark nothing"},
     1},
    {"MonthFirst",
     "hols2025.txt",
     "12/25\r\n",
     {"line 1: \"12/25\" marks nothing: there is no month 25: the day comes first; write 25/12",
      "1 line read, 0 mark a date, 1 marks nothing"},
     1},
    {"ImpossibleDates",
     "hols2025.txt",
     "31/04\r\n29/02\r\n32/01\r\n13/13\r\n",
     {"line 1: \"31/04\" marks nothing: April has no day 31",
      "line 2: \"29/02\" marks nothing: 2025 is no leap year (the year comes from the file name)",
      "line 3: \"32/01\" marks nothing: January has no day 32", "line 4: \"13/13\" marks nothing: there is no month 13",
      "4 lines read, 0 mark a date, 4 mark nothing"},
     1},
    {"February29InALeapYear",
     "hols2024.txt",
     "29/02\r\n",
     {"line 1: 29/02 marks 29 February", "1 line read, it marks a date"},
     0},
    {"February29WithoutAYearInTheName",
     "holidays.txt",
     "29/02\r\n",
     {"line 1: 29/02 marks 29 February (in leap years; the file name gives no year)", "1 line read, it marks a date"},
     0},
    {"RepeatedDate",
     "hols2025.txt",
     "01/05\r\n25/12\r\n01/05\r\n",
     {"line 1: 01/05 marks 1 May", "line 2: 25/12 marks 25 December",
      "line 3: 01/05 repeats line 1; remove one of them", "3 lines read, 2 mark a date, 1 repeats one"},
     1},
    {"NoDateAtAll",
     "hols2025.txt",
     "Easter Monday\r\n01.05\r\n",
     {"line 1: \"Easter Monday\" marks nothing: a line holds one date, day first, as DD/MM: 25/12 is 25 December",
      "line 2: \"01.05\" marks nothing: the day and the month are parted by \"/\"; write 01/05",
      "2 lines read, 0 mark a date, 2 mark nothing"},
     1},
    {"LinesAfterTheTwentieth", "hols2025.txt", TwentyTwoLines(), TwentyTwoLinesReport(), 1},
    {"LinesAfterTheEmptyLine",
     "hols2025.txt",
     "01/01\r\n\r\n25/12\r\n\r\n26/12\r\n",
     {"line 1: 01/01 marks 1 January", "line 2: empty: the reading ends here",
      "line 3: \"25/12\" is not read: the empty line 2 ends the reading; remove the empty line",
      "line 5: \"26/12\" is not read: the empty line 2 ends the reading; remove the empty line",
      "1 line read, it marks a date; 2 lines are not used"},
     1},
    {"TrailingEmptyLinesSayNothing",
     "hols2025.txt",
     "01/01\r\n\r\n\r\n",
     {"line 1: 01/01 marks 1 January", "line 2: empty: the reading ends here", "1 line read, it marks a date"},
     0},
    {"TextAfterAByte26",
     "hols2025.txt",
     "01/01\r\n\x1A"
     "25/12\r\n",
     {"line 1: 01/01 marks 1 January",
      "line 1: a byte 26 (Ctrl-Z) follows and ends the reading; the 5 characters after it are not read; remove the "
      "byte 26",
      "1 line read, it marks a date; the text after a byte 26 is not read"},
     1},
    {"AByte26AtTheEndSaysNothing",
     "hols2025.txt",
     "01/01\r\n25/12\r\n\x1A",
     {"line 1: 01/01 marks 1 January", "line 2: 25/12 marks 25 December", "2 lines read, all mark a date"},
     0},
    {"AnOverlongLineIsCutAsTheCalendarCutsIt",
     "hols2025.txt",
     "25/12" + std::string(300, '0') + "\r\n",
     {"line 1: \"25/12" + std::string(250, '0') +
          "\" marks nothing: a line holds one date, day first, as DD/MM: 25/12 is 25 December",
      "1 line read, 0 mark a date, 1 marks nothing"},
     1},
    {"EmptyFile", "hols2025.txt", "", {"empty, it marks no day"}, 1},
    {"Utf16WithByteOrderMark",
     "hols2025.txt",
     std::string("\xFF\xFE"
                 "0\0"
                 "1\0/\0"
                 "0\0"
                 "1\0\r\0\n\0",
                 16),
     {"is not plain text: it is UTF-16 text (it begins with a UTF-16 byte-order mark), in which every character "
      "takes two bytes and no line is a date; save it as plain text: in the editor's \"Save as\", choose the "
      "encoding UTF-8 (or ANSI), one date DD/MM a line",
      "not plain text, no line marks a date"},
     1},
    {"NulBytes",
     "hols2025.txt",
     std::string("01/01\r\n0\0"
                 "2/01\r\n",
                 15),
     {"is not plain text: it holds NUL bytes, as UTF-16 text without a byte-order mark or a word-processor document "
      "do; save it as plain text: in the editor's \"Save as\", choose the encoding UTF-8 (or ANSI), one date DD/MM a "
      "line",
      "not plain text, no line marks a date"},
     1},
    {"Picture",
     "hols2025.txt",
     std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
     {"is not plain text: it is a PNG picture, not a list of dates; write the dates in a text editor and save it as "
      "plain text: in the editor's \"Save as\", choose the encoding UTF-8 (or ANSI), one date DD/MM a line",
      "not plain text, no line marks a date"},
     1},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TCheckCase. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const TCheckCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class HolidayCheck : public TCalendarTest, public testing::WithParamInterface<TCheckCase>
{
protected:
    // googletest builds a new fixture object for each case, so the cases do not share this member
    // although most of them write a file of the same name.
    TTempDir Dir;
};

TEST_P(HolidayCheck, ReportsEveryLine)
{
    const TCheckCase& Case = GetParam();
    const std::string Path = Dir.Write(Case.FileName, Case.Bytes);
    std::ostringstream Out;
    std::ostringstream Err;
    // The call fills both streams, so it has to come before they are compared.
    EXPECT_EQ(CheckHolidayFile(Path, Out, Err), Case.Exit);
    // The summary line, and a file-wide verdict, begin with the path.
    std::vector<std::string> Expected = Case.Report;
    // Lines that begin with "line " stay as they are. A verdict such as "is not plain text"
    // continues the path after a blank, while the others, "not plain text, no line marks a date"
    // among them, follow a colon. rfind with position 0 looks at the start of the string alone.
    for (std::string& Line : Expected)
        if (Line.rfind("line ", 0) != 0)
            Line = Path + (Line.rfind("is not", 0) == 0 ? " " : ": ") + Line;
    // Compares number, order and full text, so an additional line in the report fails the case
    // too.
    EXPECT_THAT(LinesOf(Out.str()), ElementsAreArray(Expected));
    // Findings about the content belong to the report, so the error stream stays empty even when
    // the status is 1.
    EXPECT_THAT(Err.str(), IsEmpty());
}

// The lambda names the cases after their Name instead of a running number, as in
// Files/HolidayCheck.ReportsEveryLine/CleanFile.
INSTANTIATE_TEST_SUITE_P(Files, HolidayCheck, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<TCheckCase>& Info) { return std::string(Info.param.Name); });

class HolidayCheckFiles : public TCalendarTest
{
};

TEST_F(HolidayCheckFiles, AFileThatCannotBeReadGivesTheCalendarsFileErrors)
{
    TTempDir Dir;
    // The first file is missing from an existing folder, the second lacks the folder as well, and
    // the third path is the folder itself; the three get different messages.
    const struct
    {
        std::string Path;
        std::string Message;
    } Cases[] = {
        {Dir.File("hols2025.txt"), "File not found"},
        {Dir.File("missing/hols2025.txt"), "Path not found"},
        {Dir.Path().string(), "Is a folder, not a file"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        std::ostringstream Out;
        std::ostringstream Err;
        EXPECT_EQ(CheckHolidayFile(Case.Path, Out, Err), 2);
        EXPECT_THAT(Out.str(), IsEmpty());
        EXPECT_THAT(Err.str(), StrEq("yearcalendar-holidays: " + Case.Path + ": " + Case.Message + "\n"));
    }

    // One byte over a mebibyte: the calendar would not read it either. Its message names the file once.
    const std::string Large = Dir.Write("hols2026.txt", std::string(1024 * 1024, '\n') + "x");
    std::ostringstream Out;
    std::ostringstream Err;
    EXPECT_EQ(CheckHolidayFile(Large, Out, Err), 2);
    EXPECT_THAT(Out.str(), IsEmpty());
    EXPECT_THAT(Err.str(), StrEq("yearcalendar-holidays: '" + Large + "' is too large for a holiday file\n"));
}

TEST_F(HolidayCheckFiles, TheSamplesPass)
{
    // Counts the files that were really checked; with no match the loop would pass without testing
    // anything.
    int Checked = 0;
    for (const auto& Entry : std::filesystem::directory_iterator(CALENDAR_SAMPLES_DIR)) {
        const std::string Name = Entry.path().filename().string();
        // Other files may lie in the samples folder; names such as hols2025.txt are the ones
        // picked.
        if (Name.rfind("hols", 0) != 0 || Entry.path().extension() != ".txt")
            continue;
        SCOPED_TRACE(Name);
        std::ostringstream Out;
        std::ostringstream Err;
        EXPECT_EQ(CheckHolidayFile(Entry.path().string(), Out, Err), 0) << Out.str();
        // The plural and the line end are part of the demand: a sample with a single date would
        // say "1 line read, it marks a date", and one with unused lines would go on after "date",
        // so both would fail here.
        EXPECT_THAT(Out.str(), testing::HasSubstr("lines read, all mark a date\n"));
        ++Checked;
    }
    EXPECT_GT(Checked, 0) << "no holiday files in " CALENDAR_SAMPLES_DIR;
}

} // namespace
