#include "drawing/PrintPage.h"

#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "platform/Errors.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/FakePrinter.h"
#include "tests/support/RecordingCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// The paper size a table names.
TPaperSize PaperNamed(const std::string& Name)
{
    EXPECT_TRUE(Name == "A4" || Name == "A6") << Name;
    return Name == "A4" ? TPaperSize::A4 : TPaperSize::A6;
}

// The calendar of 2024 with the built-in dates, printed on a TFakePrinter whose page, a recording canvas
// at 600 dpi, also records the job calls in their order among the drawing.
class PrintPageTest : public TCalendarTest
{
protected:
    void Print() { PrintCalendarPage(Calendar, PictureFile, *Fake, Shown); }

    // The job calls and the pictures drawn, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> Result;
        for (const auto& Event : Fake->Page.Events())
            if (Event.Op == TCanvasOp::Job)
                Result.push_back(Event.Text);
            else if (Event.Op == TCanvasOp::StretchDraw)
                Result.push_back("StretchDraw");
        return Result;
    }
    const TCanvasEvent& Picture() const
    {
        for (const auto& Event : Fake->Page.Events())
            if (Event.Op == TCanvasOp::StretchDraw)
                return Event;
        throw std::logic_error("no picture was drawn");
    }
    // Starts the record again, for the next case.
    void Clear()
    {
        Fake->Page = TRecordingCanvas(600);
        Fake->Jobs.clear();
        Scripted.BitmapsRead.clear();
    }

    TCalendar Calendar = MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4);
    const std::string PictureFile = "/start/kitten.bmp";
    TFakePrinter Printer;
    TFakePrinter* Fake = &Printer;
    TFakePicture Shown;
};

struct TPageCase
{
    const char* Name;
    const char* Paper;
    int Width;
    int Height;
    int LineHeight;
    int StartLine;
};

// 600 dpi: 10 points are 83 pixels, 5 points 42.
const TPageCase PageCases[] = {
    {"A4", "A4", 4760, 6814, 83, 45},         // 6814 / 166 = 41
    {"A6", "A6", 4760, 6814, 42, 85},         // 6814 / 84 = 81
    {"OddHeight", "A6", 2360, 3315, 42, 43},  // 3315 / 84 = 39; the picture ends at 1657
    {"WholeLines", "A4", 4760, 6640, 83, 44}, // 6640 = 40 whole lines of 166: exactly four below
};

TEST_F(PrintPageTest, DrawsOnePageInOrder)
{
    for (const auto& Case : PageCases) {
        SCOPED_TRACE(Case.Name);
        Clear();
        Calendar.PaperSize = PaperNamed(Case.Paper);
        Fake->Width = Case.Width;
        Fake->Height = Case.Height;

        Print();

        EXPECT_THAT(Scripted.BitmapsRead, ElementsAre("/start/kitten.bmp"));
        EXPECT_THAT(Names(), ElementsAre("BeginDoc", "StretchDraw", "EndDoc"));
        EXPECT_EQ(Picture().Picture, &Shown) << "the picture shown is printed, not the one read";
        EXPECT_EQ(Picture().Rect.Left, 0);
        EXPECT_EQ(Picture().Rect.Top, 0);
        EXPECT_EQ(Picture().Rect.Right, Case.Width);
        EXPECT_EQ(Picture().Rect.Bottom, Case.Height / 2);

        // The calendar: title on the start line itself (printer mode), last week row 32 lines later,
        // every line at its number times the body font's height.
        const auto Texts = Fake->Page.Outputs();
        ASSERT_FALSE(Texts.empty());
        EXPECT_EQ(Texts.front().Text, "Calendar for 2024");
        EXPECT_EQ(Texts.front().Y, Case.StartLine * Case.LineHeight);
        EXPECT_EQ(Texts.back().Y, (Case.StartLine + 32) * Case.LineHeight);
        EXPECT_GT(Texts.front().Y, Case.Height / 2);
        EXPECT_LE(Texts.front().Y - Case.Height / 2, 4 * Case.LineHeight);
        for (const auto& Text : Texts) {
            EXPECT_EQ(Text.Name, "Courier New");
            EXPECT_TRUE(Text.FixedPitch);
        }
        EXPECT_FALSE(Fake->Printing());
    }
}

TEST_F(PrintPageTest, UnreadablePictureFileBeginsNoJob)
{
    const std::pair<TBitmapError, std::string> Failures[] = {
        {TBitmapError::CannotOpen("/start/kitten.bmp"), "Cannot open file /start/kitten.bmp"},
        {TBitmapError::NotValid(), "Bitmap image is not valid"},
        {TBitmapError::StreamRead(), "Stream read error"},
    };
    for (const auto& [Failure, Message] : Failures) {
        SCOPED_TRACE(Message);
        Clear();
        Scripted.BitmapError = Failure;
        EXPECT_THAT([this] { Print(); }, ThrowsMessage<TBitmapError>(StrEq(Message)));
        EXPECT_TRUE(Fake->Page.Events().empty()) << "nothing reached the printer";
    }
}

TEST_F(PrintPageTest, FailureOnThePageAbortsTheJob)
{
    Fake->Page.FailAtOutput = 4;
    EXPECT_THAT([this] { Print(); }, ThrowsMessage<TPrinterError>(StrEq("Printer is not currently printing")));
    EXPECT_THAT(Names(), ElementsAre("BeginDoc", "StretchDraw", "Abort"));
    EXPECT_FALSE(Fake->Printing());
}

TEST_F(PrintPageTest, JobAlreadyOpenIsNeitherAbortedNorEnded)
{
    Fake->Open = true;
    EXPECT_THAT([this] { Print(); }, ThrowsMessage<TPrinterError>(StrEq("Printing in progress")));
    EXPECT_TRUE(Fake->Page.Events().empty());
    EXPECT_TRUE(Fake->Printing()) << "the job under way goes on";
}

TEST_F(PrintPageTest, SpoolerRefusalIsReported)
{
    Fake->SpoolerAnswer = "Destination \"CalendarPDF\" is not accepting jobs.";
    EXPECT_THAT([this] { Print(); },
                ThrowsMessage<TPrinterError>(StrEq("Destination \"CalendarPDF\" is not accepting jobs.")));
    EXPECT_THAT(Names(), ElementsAre("BeginDoc", "StretchDraw", "EndDoc"));
}

struct TFitCase
{
    const char* Name;
    const char* Type;
    int Width;
    int Height;
    // For a page that fits, the title's line; 0 for a page that is refused.
    int StartLine;
    // The message of a refused page.
    const char* Message;
};

const char* const AdviceA6Portrait =
    "The calendar does not fit on this page: choose A6, larger paper or portrait orientation.";
const char* const AdviceA6 = "The calendar does not fit on this page: choose A6 or larger paper.";
const char* const AdvicePortrait =
    "The calendar does not fit on this page: choose larger paper or portrait orientation.";

// The printable areas at 600 dpi, with margins of a sixth of an inch (100 pixels) on every side:
//   A4     210 x 297 mm  = 4960 x 7015 pixels, printable 4760 x 6815
//   A5     148 x 210 mm  = 3496 x 4960 pixels, printable 3296 x 4760
//   A6     105 x 148 mm  = 2480 x 3496 pixels, printable 2280 x 3296
//   Letter 8.5 x 11 in   = 5100 x 6600 pixels, printable 4900 x 6400
// Landscape swaps width and height.
//
// Across: the week rows are the widest lines, 87 cells from the column origin, which centres the
// 84-cell header: origin = (W - 84 c) / 2 (truncated toward zero), right edge = origin + 87 c. The
// title (17 characters at 14 or 10 points) is narrower and centred on its own.
//   "A4" type, c = 50: origin = (W - 4200) / 2, right = origin + 4350.
//   "A6" type, c = 25: origin = (W - 2100) / 2, right = origin + 2175.
// Down: start line s = H / (2 h) + 4, the title's top at s h, the last week row on line s + 32, so
// the bottom edge is (s + 33) h.
//   "A4" type, h = 83 (2 h = 166); "A6" type, h = 42 (2 h = 84).
const TFitCase FitCases[] = {
    // "A4" type.
    {"A4PortraitA4Type", "A4", 4760, 6815, 45, nullptr}, // 280 + 4350 = 4630; 6815 / 166 = 41, (45 + 33) 83 = 6474
    {"A4LandscapeA4Type", "A4", 6815, 4760, 0, AdviceA6Portrait}, // 4760 / 166 = 28, (32 + 33) 83 = 5395 > 4760
    {"A5PortraitA4Type", "A4", 3296, 4760, 0, AdviceA6},          // (3296 - 4200) / 2 = -452 < 0
    {"A5LandscapeA4Type", "A4", 4760, 3296, 0, AdviceA6Portrait}, // 3296 / 166 = 19, (23 + 33) 83 = 4648 > 3296
    {"A6PortraitA4Type", "A4", 2280, 3296, 0, AdviceA6},          // (2280 - 4200) / 2 = -960 < 0
    {"A6LandscapeA4Type", "A4", 3296, 2280, 0, AdviceA6Portrait}, // -452 < 0, and (17 + 33) 83 = 4150 > 2280
    {"LetterPortraitA4Type", "A4", 4900, 6400, 42, nullptr}, // 350 + 4350 = 4700; 6400 / 166 = 38, (42 + 33) 83 = 6225
    {"LetterLandscapeA4Type", "A4", 6400, 4900, 0, AdviceA6Portrait}, // 4900 / 166 = 29, (33 + 33) 83 = 5478 > 4900
    // "A6" type.
    {"A4PortraitA6Type", "A6", 4760, 6815, 85, nullptr},        // 6815 / 84 = 81, (85 + 33) 42 = 4956
    {"A4LandscapeA6Type", "A6", 6815, 4760, 60, nullptr},       // 4760 / 84 = 56, (60 + 33) 42 = 3906
    {"A5PortraitA6Type", "A6", 3296, 4760, 60, nullptr},        // 598 + 2175 = 2773; 3906 as above
    {"A5LandscapeA6Type", "A6", 4760, 3296, 43, nullptr},       // 3296 / 84 = 39, (43 + 33) 42 = 3192
    {"A6PortraitA6Type", "A6", 2280, 3296, 43, nullptr},        // 90 + 2175 = 2265 <= 2280; 3192 <= 3296
    {"A6LandscapeA6Type", "A6", 3296, 2280, 0, AdvicePortrait}, // 2280 / 84 = 27, (31 + 33) 42 = 2688 > 2280
    {"LetterPortraitA6Type", "A6", 4900, 6400, 80, nullptr},    // 6400 / 84 = 76, (80 + 33) 42 = 4746
    {"LetterLandscapeA6Type", "A6", 6400, 4900, 62, nullptr},   // 4900 / 84 = 58, (62 + 33) 42 = 3990
};

// The printer is a TFakePrinter whose page is a recording canvas at 600 dpi: 10 points are 83 pixels
// high and 50 wide, 14 points 117 and 70, 5 points 42 and 25.
class PrintFitBase : public TCalendarTest
{
protected:
    void UseHolidays(const std::vector<std::string>& Keys)
    {
        Calendar.Holidays.Count = 0;
        for (const auto& Key : Keys)
            Calendar.Holidays.Entries[++Calendar.Holidays.Count] = Key;
    }

    void Print() { PrintCalendarPage(Calendar, PictureFile, *Fake, Shown); }

    TCalendar Calendar = MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4);
    const std::string PictureFile = "/start/kitten.bmp";
    TFakePrinter Printer;
    TFakePrinter* Fake = &Printer;
    TFakePicture Shown;
};

class PrintFitTest : public PrintFitBase, public ::testing::WithParamInterface<TFitCase>
{
};

TEST_P(PrintFitTest, PrintsOnlyACalendarThatFits)
{
    const TFitCase& Case = GetParam();
    Calendar.PaperSize = PaperNamed(Case.Type);
    Fake->Width = Case.Width;
    Fake->Height = Case.Height;
    TRecordingCanvas& Page = Fake->Page;

    if (Case.Message != nullptr) {
        EXPECT_THAT([this] { Print(); }, ThrowsMessage<TPrinterError>(StrEq(Case.Message)));
        EXPECT_THAT(Fake->Jobs, ElementsAre("BeginDoc", "Abort"));
        EXPECT_TRUE(Page.Outputs().empty());
        for (const TCanvasEvent& Event : Page.Events())
            EXPECT_NE(Event.Op, TCanvasOp::StretchDraw) << "nothing of a refused page is drawn";
        EXPECT_FALSE(Fake->Printing());
        return;
    }

    Print();
    EXPECT_THAT(Fake->Jobs, ElementsAre("BeginDoc", "EndDoc"));
    const auto Outputs = Page.Outputs();
    ASSERT_EQ(Outputs.size(), 37u);
    const int LineHeight = Page.PixelHeight(Case.Type == std::string("A4") ? 10 : 5);
    EXPECT_EQ(Outputs.front().Text, "Calendar for 2024");
    EXPECT_EQ(Outputs.front().Y, Case.StartLine * LineHeight);
    EXPECT_EQ(Outputs.back().Y, (Case.StartLine + 32) * LineHeight);
    // Every text lies inside the printable area, its cells counted in the size it was drawn at.
    for (const TCanvasEvent& Output : Outputs) {
        SCOPED_TRACE(Output.Text);
        EXPECT_GE(Output.X, 0);
        EXPECT_GE(Output.Y, 0);
        EXPECT_LE(Output.X + static_cast<int>(Output.Text.size()) * Page.CellWidth(Output.Size), Case.Width);
        EXPECT_LE(Output.Y + Page.PixelHeight(Output.Size), Case.Height);
    }
}

INSTANTIATE_TEST_SUITE_P(PaperAndType, PrintFitTest, ::testing::ValuesIn(FitCases),
                         [](const ::testing::TestParamInfo<TFitCase>& Info) { return std::string(Info.param.Name); });

// A page that fits is drawn exactly as the calendar is drawn on that canvas without the check: the
// measuring changes neither the outputs nor the font they are drawn in.
TEST_F(PrintFitBase, FittingPageIsDrawnAsWithoutTheCheck)
{
    UseHolidays({"01/01", "25/12", "29/02"});
    const auto Drawn = [this](bool Checked) {
        TFakePrinter Made;
        Made.Width = 4760;
        Made.Height = 6815;
        if (Checked) {
            PrintCalendarPage(Calendar, PictureFile, Made, Shown);
        } else {
            Made.Page.SetFontName("Courier New");
            Made.Page.SetFontFixedPitch(true);
            Made.Page.SetFontSize(10);
            DrawCalendar(Calendar, TDrawingMode::Page, Made.Width, 45, Made.Page);
        }
        std::vector<std::tuple<std::string, double, int, int, bool, TColor>> Outputs;
        for (const TCanvasEvent& Output : Made.Page.Outputs())
            Outputs.emplace_back(Output.Text, Output.X, Output.Y, Output.Size, Output.Bold, Output.Color);
        return Outputs;
    };
    const auto Plain = Drawn(false);
    ASSERT_EQ(Plain.size(), 35u) << "29 lines, and a plain run and a bold cell more for each of three holidays";
    EXPECT_EQ(Drawn(true), Plain);
}

} // namespace
