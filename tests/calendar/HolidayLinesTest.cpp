/*
 * Runs VisitHolidayLines over bytes held in memory and compares what it reports: line number, text
 * and role. Visit() wraps the bytes in a TTextFile, records each call of the visitor and returns
 * the records in order, so a test comes down to one expected list. The read-error test brings its
 * own visitor, because the lines seen before the exception must outlive the call that throws.
 */
#include "calendar/HolidayLines.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/StreamBuffers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;

struct TSeen
{
    int Number;
    std::string Line;
    THolidayLineRole Role;
    // ElementsAreArray and EXPECT_EQ compare through this, so number, text and role must all
    // agree.
    bool operator==(const TSeen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a mismatch. The role appears
// as its number.
void PrintTo(const TSeen& Seen, std::ostream* Out)
{
    *Out << Seen.Number << ":'" << Seen.Line << "':" << static_cast<int>(Seen.Role);
}

std::vector<TSeen> Visit(const std::string& Bytes, int StopAfter = 1000)
{
    std::stringbuf Source(Bytes);
    TTextFile File(Source);
    std::vector<TSeen> Seen;
    VisitHolidayLines(File, [&](int Number, const std::string& Line, THolidayLineRole Role) {
        Seen.push_back({Number, Line, Role});
        // The answer tells the visit whether to go on. With StopAfter 2 the second call finds two
        // records, 2 < 2 is false, and the visit ends there.
        return static_cast<int>(Seen.size()) < StopAfter;
    });
    return Seen;
}

constexpr auto Used = THolidayLineRole::Used;
constexpr auto Over = THolidayLineRole::OverCapacity;
constexpr auto End = THolidayLineRole::EndOfList;
constexpr auto After = THolidayLineRole::AfterEnd;

class HolidayLines : public TCalendarTest
{
};

TEST_F(HolidayLines, LinesBeforeTheEmptyOneAreUsedAndTheRestComeAfterTheEnd)
{
    EXPECT_THAT(Visit("01/01\r\n 1/5\r\n\r\n25/12\r\n\r\n26/12"), ElementsAreArray<TSeen>({{1, "01/01", Used},
                                                                                           {2, " 1/5", Used},
                                                                                           {3, "", End},
                                                                                           {4, "25/12", After},
                                                                                           {5, "", After},
                                                                                           {6, "26/12", After}}));
}

TEST_F(HolidayLines, TheTwentyFirstLineAndLaterOnesAreOverCapacity)
{
    std::string Bytes;
    for (int Day = 1; Day <= 22; ++Day)
        Bytes += (Day < 10 ? "0" : "") + std::to_string(Day) + "/01\n";
    Bytes += "\n23/01\n";
    const std::vector<TSeen> Seen = Visit(Bytes);
    ASSERT_EQ(Seen.size(), 24u);
    EXPECT_EQ(Seen[19], (TSeen{20, "20/01", Used}));
    EXPECT_EQ(Seen[20], (TSeen{21, "21/01", Over}));
    EXPECT_EQ(Seen[21], (TSeen{22, "22/01", Over}));
    EXPECT_EQ(Seen[22], (TSeen{23, "", End}));
    EXPECT_EQ(Seen[23], (TSeen{24, "23/01", After}));
}

TEST_F(HolidayLines, TheReaderRulesDecideTheLines)
{
    // A UTF-8 byte-order mark is dropped, CR, LF and CR LF are one break each, byte 26 ends the file.
    EXPECT_THAT(Visit("\xEF\xBB\xBF"
                      "01/01\r09/08\n25/12\x1A\r\n26/12\r\n"),
                ElementsAreArray<TSeen>({{1, "01/01", Used}, {2, "09/08", Used}, {3, "25/12", Used}}));
    EXPECT_THAT(Visit(""), testing::IsEmpty());
    // One break makes one empty line, not two: nothing follows the final break.
    EXPECT_THAT(Visit("\r\n"), ElementsAreArray<TSeen>({{1, "", End}}));
}

TEST_F(HolidayLines, VisitingStopsWhenTheVisitorSaysSo)
{
    EXPECT_THAT(Visit("01/01\n09/08\n25/12\n", 2), ElementsAreArray<TSeen>({{1, "01/01", Used}, {2, "09/08", Used}}));
}

TEST_F(HolidayLines, AReadErrorComesThrough)
{
    TFailingStreamBuf Source("01/01\r\n09/08\r\n", 9);
    TTextFile File(Source);
    std::vector<std::string> Lines;
    EXPECT_THROW(VisitHolidayLines(File,
                                   [&](int, const std::string& Line, THolidayLineRole) {
                                       Lines.push_back(Line);
                                       return true;
                                   }),
                 TFileError);
    EXPECT_THAT(Lines, ElementsAreArray<std::string>({"01/01"}));
}

} // namespace
