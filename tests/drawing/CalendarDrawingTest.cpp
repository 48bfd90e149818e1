#include "drawing/CalendarDrawing.h"

#include "calendar/Calendar.h"
#include "drawing/CalendarText.h"
#include "platform/Errors.h"
#include "platform/Platform.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/RecordingCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// 2022 with the built-in dates, drawn on the screen's 640-pixel surface unless a test says otherwise.
class CalendarDrawingTest : public TCalendarTest
{
protected:
    void UseHolidays(const std::vector<std::string>& Keys)
    {
        Calendar.Holidays.Count = 0;
        for (const auto& Key : Keys)
            Calendar.Holidays.Entries[++Calendar.Holidays.Count] = Key;
    }

    void DrawOnScreen(TCanvas& Canvas, std::int32_t StartLine = 0)
    {
        DrawCalendar(Calendar, TDrawingMode::Screen, 640, StartLine, Canvas);
    }

    TCalendar Calendar = MakeCalendar(2022, DefaultHolidays(), TPaperSize::A4);

    // The outputs drawn on line Y, in order.
    static std::vector<TCanvasEvent> OutputsAt(const TRecordingCanvas& Canvas, int Y)
    {
        std::vector<TCanvasEvent> Result;
        for (const auto& Output : Canvas.Outputs())
            if (Output.Y == Y)
                Result.push_back(Output);
        return Result;
    }
};

// The y of every output on the screen with start line 0: the title on line 1, then per quarter the
// header, the weekday line and five week rows, one empty line between quarters.
TEST_F(CalendarDrawingTest, ScreenLinePlanFromStartLineZero)
{
    TRecordingCanvas Canvas;
    DrawOnScreen(Canvas);

    const auto Outputs = Canvas.Outputs();
    ASSERT_FALSE(Outputs.empty());
    EXPECT_EQ(Outputs.front().Text, "Calendar for 2022");
    EXPECT_EQ(Outputs.front().Y, 11);
    EXPECT_EQ(Outputs.back().Y, 363);

    std::set<int> Lines;
    for (const auto& Output : Outputs)
        Lines.insert(Output.Y / 11);
    std::set<int> Expected = {1};
    for (int q = 0; q <= 3; ++q)
        for (int Line = 3 + 8 * q; Line <= 9 + 8 * q; ++Line)
            Expected.insert(Line);
    EXPECT_EQ(Lines, Expected);

    for (int q = 0; q <= 3; ++q) {
        SCOPED_TRACE(q);
        EXPECT_THAT(OutputsAt(Canvas, (3 + 8 * q) * 11),
                    ElementsAre(testing::Field(&TCanvasEvent::Text, MonthTitles[q])));
        EXPECT_THAT(OutputsAt(Canvas, (4 + 8 * q) * 11),
                    ElementsAre(testing::Field(&TCanvasEvent::Text, WeekdayHeaderLine())));
    }
}

TEST_F(CalendarDrawingTest, ScreenTitleIsOneLineBelowAnyStartLine)
{
    for (int StartLine : {-3, 0, 5}) {
        SCOPED_TRACE(StartLine);
        TRecordingCanvas Canvas;
        DrawOnScreen(Canvas, StartLine);
        const auto Outputs = Canvas.Outputs();
        EXPECT_EQ(Outputs.front().Y, (StartLine + 1) * 11);
        EXPECT_EQ(Outputs.back().Y, (StartLine + 33) * 11);
    }
}

// Every output, with its style: title bold maroon, headers bold blue, plain runs black, holiday cells
// bold maroon. 2022 with the built-in dates has four holiday cells, each drawn with the empty or plain
// run in front of it: 1 title + 8 header lines + 20 rows + 2 per holiday.
TEST_F(CalendarDrawingTest, StylesAndColoursOfEveryOutput)
{
    TRecordingCanvas Canvas;
    DrawOnScreen(Canvas);

    const auto Outputs = Canvas.Outputs();
    ASSERT_EQ(Outputs.size(), 1u + 8u + 20u + 2u * 4u);
    std::vector<std::string> HolidayCells;
    for (const auto& Output : Outputs) {
        SCOPED_TRACE(Output.Text);
        const bool Title = Output.Y == 11;
        const bool Header =
            Output.Text == WeekdayHeaderLine() ||
            std::find(std::begin(MonthTitles), std::end(MonthTitles), Output.Text) != std::end(MonthTitles);
        const bool Holiday = !Title && !Header && Output.Bold;
        if (Holiday)
            HolidayCells.push_back(Output.Text);
        EXPECT_EQ(Output.Name, "Courier New");
        EXPECT_EQ(Output.Size, Title ? 11 : 8);
        EXPECT_EQ(Output.Bold, Title || Header || Holiday);
        EXPECT_EQ(Output.Color, Header ? clBlue : Output.Bold ? clMaroon : clBlack);
    }
    EXPECT_THAT(HolidayCells, ElementsAre("  1 ", "  1 ", "  9 ", " 25 "));

    // The font is left at the body size, plain and black.
    EXPECT_EQ(Canvas.FontName(), "Courier New");
    EXPECT_EQ(Canvas.FontSize(), 8);
    EXPECT_FALSE(Canvas.FontBold());
    EXPECT_EQ(Canvas.FontColor(), clBlack);
}

// Week row 1 of January to March 2022 with holidays on 30 and 31 January (folded from row 6 into the
// first two cells), 1 January and 5 March (the last cell of the row): each holiday cell follows its
// plain run, empty or not, and each output starts where the previous one ended by measured width.
TEST_F(CalendarDrawingTest, RowRunsStartWhereThePreviousEnded)
{
    UseHolidays({"30/01", "31/01", "01/01", "05/03"});
    TRecordingCanvas Canvas;
    DrawOnScreen(Canvas);

    struct TRun
    {
        std::string Text;
        int X;
        bool Bold;
    };
    const std::string FebruaryBlock = "          1   2   3   4   5  ";
    const std::vector<TRun> Expected = {
        {"", 26, false},
        {" 30 ", 26, true},
        {"", 54, false},
        {" 31 ", 54, true},
        {std::string(16, ' '), 82, false},
        {"  1 ", 194, true},
        {" " + FebruaryBlock + "          1   2   3   4 ", 222, false},
        {"  5 ", 600, true},
        {" ", 628, false},
    };
    const auto Row = OutputsAt(Canvas, 55);
    ASSERT_EQ(Row.size(), Expected.size());
    std::string Joined;
    for (std::size_t i = 0; i < Row.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row[i].Text, Expected[i].Text);
        EXPECT_EQ(Row[i].X, Expected[i].X);
        EXPECT_EQ(Row[i].Bold, Expected[i].Bold);
        EXPECT_EQ(Row[i].Color, Expected[i].Bold ? clMaroon : clBlack);
        Joined += Row[i].Text;
    }
    EXPECT_EQ(Joined, WeekRowText(Calendar, 0, 1));

    // A row without holidays is one output of 87 characters at the column origin.
    EXPECT_THAT(OutputsAt(Canvas, 66),
                ElementsAre(testing::AllOf(testing::Field(&TCanvasEvent::X, 26),
                                           testing::Field(&TCanvasEvent::Text, testing::SizeIs(87)))));
}

// The column origin centres MonthTitles[0] measured in bold at the size the font holds on entry, before
// any size is set; the title is centred by its own width at the title size. Integer division truncates toward zero.
TEST_F(CalendarDrawingTest, ScreenCentringOnThePaintBoxWidth)
{
    struct TCase
    {
        int Width;
        std::uint16_t Year;
        int Origin;
        int TitleX;
    };
    // 7 pixels a character at 8 points and 9 at 11 points on the recording canvas.
    const TCase Cases[] = {
        {640, 2022, 26, (640 - 17 * 9) / 2},
        {640, 7, 26, (640 - 14 * 9) / 2},
        {640, 65535, 26, (640 - 18 * 9) / 2},
        {101, 2022, -243, -26}, // (101 - 588) / 2 and (101 - 153) / 2, toward zero
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Width << " " << Case.Year);
        Calendar = MakeCalendar(Case.Year, DefaultHolidays(), TPaperSize::A4);
        TRecordingCanvas Canvas;
        DrawCalendar(Calendar, TDrawingMode::Screen, Case.Width, 0, Canvas);

        const auto& Events = Canvas.Events();
        const auto FirstWidth = std::find_if(Events.begin(), Events.end(),
                                             [](const TCanvasEvent& E) { return E.Op == TCanvasOp::TextWidth; });
        ASSERT_NE(FirstWidth, Events.end());
        EXPECT_EQ(FirstWidth->Text, MonthTitles[0]);
        EXPECT_TRUE(FirstWidth->Bold);
        EXPECT_EQ(FirstWidth->Size, 8);
        EXPECT_TRUE(std::none_of(Events.begin(), FirstWidth,
                                 [](const TCanvasEvent& E) { return E.Op == TCanvasOp::FontSize; }));

        const auto Outputs = Canvas.Outputs();
        EXPECT_EQ(Outputs.front().X, Case.TitleX);
        // Every line after the title begins at the column origin.
        for (std::size_t i = 1; i < Outputs.size(); ++i) {
            if (Outputs[i].Y != Outputs[i - 1].Y) {
                EXPECT_EQ(Outputs[i].X, Case.Origin) << Outputs[i].Text;
            }
        }
    }
}

// A page at 600 dpi: line height from the body font the caller set, centring on the page width, the
// title on the start line itself.
TEST_F(CalendarDrawingTest, PageMetricsByPaperSize)
{
    struct TCase
    {
        const char* Name;
        TPaperSize Paper;
        int Body;
        int Title;
        int LineHeight;
    };
    const TCase Cases[] = {
        {"A4", TPaperSize::A4, 10, 14, 83},
        {"A6", TPaperSize::A6, 5, 10, 42},
    };
    const int PageWidth = 4760;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Calendar.PaperSize = Case.Paper;
        TRecordingCanvas Page(600);
        Page.SetFontSize(Case.Body);
        const std::int32_t StartLine = 40;
        DrawCalendar(Calendar, TDrawingMode::Page, PageWidth, StartLine, Page);

        const auto Outputs = Page.Outputs();
        ASSERT_EQ(Outputs.size(), 37u);
        const int Origin = (PageWidth - 84 * Page.CellWidth(Case.Body)) / 2;
        EXPECT_EQ(Outputs.front().Size, Case.Title);
        EXPECT_EQ(Outputs.front().X, (PageWidth - 17 * Page.CellWidth(Case.Title)) / 2);
        EXPECT_EQ(Outputs.front().Y, StartLine * Case.LineHeight);
        EXPECT_EQ(Outputs[1].Text, MonthTitles[0]);
        EXPECT_EQ(Outputs[1].X, Origin);
        EXPECT_EQ(Outputs[1].Y, (StartLine + 2) * Case.LineHeight);
        EXPECT_EQ(Outputs[1].Size, Case.Body);
        // The last row holds 25 December: its runs start at the origin and advance by body-size cells.
        const auto LastRow = OutputsAt(Page, (StartLine + 32) * Case.LineHeight);
        ASSERT_EQ(LastRow.size(), 3u);
        EXPECT_EQ(LastRow[0].X, Origin);
        EXPECT_EQ(LastRow[2].X, Origin + 62 * Page.CellWidth(Case.Body));
        EXPECT_EQ(Outputs.back().Y, LastRow[2].Y);
        EXPECT_EQ(Page.FontSize(), Case.Body);
        EXPECT_FALSE(Page.FontBold());
        EXPECT_EQ(Page.FontColor(), clBlack);
    }
}

// The mode chooses the metrics, whatever the canvas: a fine canvas in screen mode is drawn with the
// screen's lines and sizes. The drawing never makes the printer.
TEST_F(CalendarDrawingTest, ScreenModeOnAFineCanvasKeepsScreenMetrics)
{
    TRecordingCanvas Fine(600);
    DrawOnScreen(Fine);
    EXPECT_EQ(Scripted.PrintersMade, 0);
    const auto Outputs = Fine.Outputs();
    EXPECT_EQ(Outputs.front().Y, 11);
    EXPECT_EQ(Outputs.back().Y, 363);
    EXPECT_EQ(Outputs[1].X, (640 - 84 * Fine.CellWidth(8)) / 2);
}

TEST_F(CalendarDrawingTest, SetTextStyleSetsColourAndWeight)
{
    for (const TTextStyle Style : {TTextStyle::Bold, TTextStyle::Normal}) {
        for (bool WasBold : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (Style == TTextStyle::Bold ? "bold" : "normal") << " on " << (WasBold ? "bold" : "plain"));
            TRecordingCanvas Canvas;
            Canvas.SetFontBold(WasBold);
            Canvas.SetFontColor(clBlue);
            SetTextStyle(Style, clMaroon, Canvas);
            EXPECT_EQ(Canvas.FontColor(), clMaroon);
            EXPECT_EQ(Canvas.FontBold(), Style == TTextStyle::Bold);
        }
    }
}

// A failing output propagates unchanged; what was drawn before it stays.
TEST_F(CalendarDrawingTest, CanvasFailurePropagates)
{
    TRecordingCanvas Canvas;
    Canvas.FailAtOutput = 4;
    EXPECT_THAT([&] { DrawOnScreen(Canvas); },
                ThrowsMessage<TPrinterError>(StrEq("Printer is not currently printing")));
    EXPECT_EQ(Canvas.Outputs().size(), 4u);
}

} // namespace

// Where the title and each month's block stand on the screen, worked out from the line plan above on the
// recording canvas (7 pixels a character at 8 points, 11-pixel lines; the title 9 pixels a character and
// 15 high at 11 points): blocks 29 characters (203 pixels) apart from the column origin 26, from the
// month-name line (3 + 8q) * 11 to below the fifth week row, (10 + 8q) * 11; the third block of a row
// ends with the longest line, a week row of 87 characters. Each month's name is drawn inside its block.
TEST_F(CalendarDrawingTest, MonthBlocksInFourRowsOfThreeBelowTheTitle)
{
    TRecordingCanvas Canvas;
    const TCalendarParts Parts = MeasureCalendarParts(Calendar, TDrawingMode::Screen, 640, 0, Canvas);
    EXPECT_EQ(Parts.Title.Left, (640 - 17 * 9) / 2);
    EXPECT_EQ(Parts.Title.Top, 11);
    EXPECT_EQ(Parts.Title.Right, (640 - 17 * 9) / 2 + 17 * 9);
    EXPECT_EQ(Parts.Title.Bottom, 11 + 15);
    for (int Month = 1; Month <= 12; ++Month) {
        SCOPED_TRACE(Month);
        const int q = (Month - 1) / 3, Column = (Month - 1) % 3;
        const TCalendarExtent& Block = Parts.Months[Month];
        EXPECT_EQ(Block.Left, 26 + 203 * Column);
        EXPECT_EQ(Block.Right, Column < 2 ? 26 + 203 * (Column + 1) : 26 + 87 * 7);
        EXPECT_EQ(Block.Top, (3 + 8 * q) * 11);
        EXPECT_EQ(Block.Bottom, (10 + 8 * q) * 11);
        EXPECT_GE(Block.Top, Parts.Title.Bottom);
    }

    TRecordingCanvas Drawn;
    DrawOnScreen(Drawn);
    const char* const Names[] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                 "July", "August",  "September", "October", "November", "December"};
    for (const auto& Output : Drawn.Outputs()) {
        for (int Month = 1; Month <= 12; ++Month) {
            const auto At = Output.Text.find(Names[Month]);
            if (At == std::string::npos || Output.Text.find("Calendar") != std::string::npos)
                continue;
            SCOPED_TRACE(Names[Month]);
            const double X = Output.X + 7.0 * static_cast<double>(At);
            const TCalendarExtent& Block = Parts.Months[Month];
            EXPECT_TRUE(Block.Left <= X && X < Block.Right && Block.Top <= Output.Y && Output.Y < Block.Bottom);
        }
    }
}
