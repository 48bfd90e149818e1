#include "tools/holidays/HolidayCheck.h"

#include "calendar/HolidayLines.h"
#include "calendar/HolidayList.h"
#include "calendar/HolidayLoader.h"
#include "calendar/YearGrid.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"
#include "tools/holidays/FileSignatures.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace {

const char* const SaveAsText = "save it as plain text: in the editor's \"Save as\", choose the encoding UTF-8 "
                               "(or ANSI), one date DD/MM a line";

struct TLine
{
    int Number;
    std::string Text;
    THolidayLineRole Role;
};

// The line as it can be shown: in quotes, a tab as \t and any other byte outside printable ASCII as \xHH.
std::string Shown(const std::string& Text)
{
    std::string Result = "\"";
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if (C == '\t') {
            Result += "\\t";
        } else if (C == '"' || C == '\\') {
            Result += '\\';
            Result += C;
        } else if (Byte < 0x20 || Byte >= 0x7F) {
            char Hex[5];
            std::snprintf(Hex, sizeof Hex, "\\x%02X", Byte);
            Result += Hex;
        } else {
            Result += C;
        }
    }
    return Result + "\"";
}

bool StartsWith(const std::string& Text, std::string_view Prefix)
{
    return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// What the file is when it is no plain text, told by its first line, or by a NUL in any line read.
std::optional<std::string> NotPlainText(const std::vector<TLine>& Lines)
{
    if (Lines.empty())
        return std::nullopt;
    const std::string& First = Lines.front().Text;
    if (StartsWith(First, "\xFF\xFE") || StartsWith(First, "\xFE\xFF"))
        return "it is UTF-16 text (it begins with a UTF-16 byte-order mark), in which every character takes two "
               "bytes and no line is a date; " +
               std::string(SaveAsText);
    if (const std::optional<std::string> Kind = NonTextKind(First))
        return "it is " + *Kind + ", not a list of dates; write the dates in a text editor and " + SaveAsText;
    for (const TLine& Line : Lines)
        if (Line.Text.find('\0') != std::string::npos)
            return "it holds NUL bytes, as UTF-16 text without a byte-order mark or a word-processor document do; " +
                   std::string(SaveAsText);
    return std::nullopt;
}

// The year the file's name gives, as a chosen holiday file's name gives the calendar its year.
std::optional<int> YearOfName(const std::string& Path)
{
    try {
        return YearFromHolidayFileName(Path);
    } catch (const TConvertError&) {
        return std::nullopt;
    }
}

class TJudge
{
public:
    explicit TJudge(std::optional<int> NameYear) : Year(NameYear)
    {
        // The keys of every day of the year, made as the calendar makes the key of each of its cells.
        // Without a year from the name, a leap year: 29 February may then be meant.
        const int KeyYear = Year.value_or(2024);
        for (int Month = 1; Month <= 12; ++Month)
            for (int Day = 1; Day <= DaysInMonth(KeyYear, Month); ++Day)
                Keys.emplace(HolidayKey(Day, Month), std::make_pair(Day, Month));
    }

    // The report of a used line; sets Marks when it marks a day for the first time, Repeats when it marks
    // one an earlier line marks.
    std::string Judge(const TLine& Line, bool& Marks, bool& Repeats)
    {
        const std::string Head = "line " + std::to_string(Line.Number) + ": ";
        Marks = false;
        Repeats = false;
        if (const auto Key = Keys.find(Line.Text); Key != Keys.end()) {
            const auto [Seen, New] = FirstLine.emplace(Line.Text, Line.Number);
            Repeats = !New;
            if (!New)
                return Head + Line.Text + " repeats line " + std::to_string(Seen->second) + "; remove one of them";
            Marks = true;
            const auto [Day, Month] = Key->second;
            std::string Report = Head + Line.Text + " marks " + std::to_string(Day) + " " + MonthName(Month);
            if (!Year && Month == 2 && Day == 29)
                Report += " (in leap years; the file name gives no year)";
            return Report;
        }
        return Head + Shown(Line.Text) + " marks nothing: " + Diagnose(Line.Text);
    }

private:
    std::optional<int> Year;
    std::map<std::string, std::pair<int, int>> Keys;
    std::map<std::string, int> FirstLine;

    std::string Diagnose(const std::string& Text) const
    {
        std::vector<std::string> Problems;
        const std::size_t First = Text.find_first_not_of(" \t");
        const std::size_t Last = Text.find_last_not_of(" \t");
        const std::string Core = First == std::string::npos ? "" : Text.substr(First, Last - First + 1);
        if (Core.empty())
            return "it holds only blanks or tabs; remove the line (an empty line would end the reading)";
        if (Core != Text)
            Problems.push_back("the blanks or tabs around the date are part of the line");

        const std::string Fix = Correct(Core, Problems);
        std::string Report;
        for (const std::string& Problem : Problems)
            Report += (Report.empty() ? "" : "; ") + Problem;
        if (!Fix.empty())
            Report += "; write " + Fix;
        return Report;
    }

    // The key Core stands for, or "" when there is none; what is wrong with it goes to Problems.
    std::string Correct(const std::string& Core, std::vector<std::string>& Problems) const
    {
        if (Keys.count(Core) != 0)
            return Core;
        const std::size_t Split = Core.find_first_of("/.-");
        const auto AllDigits = [](const std::string& Part) {
            return !Part.empty() && Part.size() <= 4 &&
                   std::all_of(Part.begin(), Part.end(), [](char C) { return C >= '0' && C <= '9'; });
        };
        const std::string A = Split == std::string::npos ? "" : Core.substr(0, Split);
        const std::string B = Split == std::string::npos ? "" : Core.substr(Split + 1);
        if (!AllDigits(A) || !AllDigits(B)) {
            Problems.push_back("a line holds one date, day first, as DD/MM: 25/12 is 25 December");
            return "";
        }
        if (Core[Split] != '/')
            Problems.push_back("the day and the month are parted by \"/\"");
        if (A.size() != 2 || B.size() != 2)
            Problems.push_back("the day and the month take two digits each");

        int Day = std::stoi(A);
        int Month = std::stoi(B);
        if ((Month < 1 || Month > 12) && Day >= 1 && Day <= 12) {
            Problems.push_back("there is no month " + B + ": the day comes first");
            std::swap(Day, Month);
        }
        if (Month < 1 || Month > 12) {
            Problems.push_back("there is no month " + B);
            return "";
        }
        const std::string Key = HolidayKey(Day, Month);
        if (Keys.count(Key) != 0)
            return Key;
        if (Month == 2 && Day == 29 && Year)
            Problems.push_back(std::to_string(*Year) + " is no leap year (the year comes from the file name)");
        else
            Problems.push_back(std::string(MonthName(Month)) + " has no day " + std::to_string(Day));
        return "";
    }
};

// After the first byte 26 of the file at Path, which ends the calendar's reading: how many bytes other
// than line breaks, blanks and further 26s follow it (0 when there is no byte 26, or nothing after it).
std::size_t BytesAfterEndMark(const std::string& Path)
{
    bool Seen = false;
    std::size_t Count = 0;
    try {
        // Opened again as the calendar opens it.
        TRegularFile File(Path);
        char Buffer[64 * 1024];
        while (const std::size_t Got = File.Read(Buffer, sizeof Buffer)) {
            for (std::size_t Index = 0; Index < Got; ++Index) {
                const char C = Buffer[Index];
                if (!Seen)
                    Seen = C == '\x1A';
                else if (C != '\x1A' && C != '\r' && C != '\n' && C != ' ' && C != '\t')
                    ++Count;
            }
        }
    } catch (const TFileError&) {
        // What could be read is counted; the calendar's own reading would have stopped there too.
    }
    return Count;
}

std::string Plural(std::size_t Count, const char* One, const char* Many)
{
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

} // namespace

int CheckHolidayFile(const std::string& Path, std::ostream& Out, std::ostream& Err)
{
    std::vector<TLine> Lines;
    try {
        TTextFile File(Path);
        // The calendar refuses such a file unread, so the check does too.
        if (IsOversizedHolidayFile(File)) {
            // The calendar's message names the file itself.
            Err << "yearcalendar-holidays: " << TFileError::TooLargeForHolidays(Path).what() << "\n";
            return 2;
        }
        VisitHolidayLines(File, [&](int Number, const std::string& Text, THolidayLineRole Role) {
            Lines.push_back({Number, Text, Role});
            return true;
        });
    } catch (const TFileError& Error) {
        Err << "yearcalendar-holidays: " << Path << ": " << Error.what() << "\n";
        return 2;
    }

    if (Lines.empty()) {
        Out << Path << ": empty, it marks no day\n";
        return 1;
    }
    if (const std::optional<std::string> What = NotPlainText(Lines)) {
        Out << Path << " is not plain text: " << *What << "\n";
        Out << Path << ": not plain text, no line marks a date\n";
        return 1;
    }

    TJudge Judge(YearOfName(Path));
    std::size_t Read = 0;
    std::size_t Marking = 0;
    std::size_t Repeating = 0;
    std::size_t Unused = 0;
    int EndLine = 0;
    for (const TLine& Line : Lines) {
        switch (Line.Role) {
        case THolidayLineRole::Used: {
            bool Marks = false;
            bool Repeats = false;
            Out << Judge.Judge(Line, Marks, Repeats) << "\n";
            ++Read;
            Marking += Marks ? 1 : 0;
            Repeating += Repeats ? 1 : 0;
            break;
        }
        case THolidayLineRole::OverCapacity:
            Out << "line " << Line.Number << ": " << Shown(Line.Text) << " is not used: only the first "
                << HolidayCapacity << " lines are read; remove lines to make room\n";
            ++Unused;
            break;
        case THolidayLineRole::EndOfList:
            EndLine = Line.Number;
            Out << "line " << Line.Number << ": empty: the reading ends here\n";
            break;
        case THolidayLineRole::AfterEnd:
            // Empty lines after the end say nothing; a line with text is lost to the calendar.
            if (!Line.Text.empty()) {
                Out << "line " << Line.Number << ": " << Shown(Line.Text) << " is not read: the empty line " << EndLine
                    << " ends the reading; remove the empty line\n";
                ++Unused;
            }
            break;
        }
    }

    // Text after a byte 26 (Ctrl-Z, an old end-of-file mark) is lost to the calendar as well.
    const std::size_t AfterMark = BytesAfterEndMark(Path);
    if (AfterMark > 0)
        Out << "line " << Lines.back().Number << ": a byte 26 (Ctrl-Z) follows and ends the reading; the "
            << Plural(AfterMark, "character", "characters") << " after it are not read; remove the byte 26\n";

    Out << Path << ": " << Plural(Read, "line", "lines") << " read, ";
    if (Read > 0 && Marking == Read)
        Out << (Read == 1 ? "it marks a date" : "all mark a date");
    else {
        const std::size_t Nothing = Read - Marking - Repeating;
        Out << Marking << " mark" << (Marking == 1 ? "s" : "") << " a date";
        if (Repeating > 0)
            Out << ", " << Repeating << " repeat" << (Repeating == 1 ? "s" : "") << " one";
        if (Nothing > 0 || Repeating == 0)
            Out << ", " << Nothing << " mark" << (Nothing == 1 ? "s" : "") << " nothing";
    }
    if (Unused > 0)
        Out << "; " << Plural(Unused, "line is", "lines are") << " not used";
    if (AfterMark > 0)
        Out << "; the text after a byte 26 is not read";
    Out << "\n";
    return Read > 0 && Marking == Read && Unused == 0 && AfterMark == 0 ? 0 : 1;
}
