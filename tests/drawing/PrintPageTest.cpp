#include "drawing/PrintPage.h"

#include "calendar/HolidayList.h"
#include "calendar/YearGrid.h"
#include "drawing/CalendarDrawing.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// One call on the printer or its canvas, in the order made.
struct TEvent
{
    std::string What;
    int X = 0;
    int Y = 0;
    std::string Text;
    TRect Rect;
    const TPicture* Picture = nullptr;
    std::string FontName;
    bool FixedPitch = false;
    int FontSize = 0;

    static TEvent Named(std::string What)
    {
        TEvent Event;
        Event.What = std::move(What);
        return Event;
    }
};

class TFakePicture : public TPicture
{
public:
    int Width() const override { return 300; }
    int Height() const override { return 200; }
};

// A canvas at 600 dpi with cells 6 pixels wide per point: enough for the page's arithmetic.
class TFakeCanvas : public TCanvas
{
public:
    explicit TFakeCanvas(std::vector<TEvent>& Sink) : Log(Sink) {}

    void SetFontName(const std::string& Name) override { FaceName = Name; }
    std::string FontName() const override { return FaceName; }
    void SetFontSize(int Points) override { Size = Points; }
    int FontSize() const override { return Size; }
    int FontHeight() const override { return -static_cast<int>(std::lround(Size * 600.0 / 72.0)); }
    void SetFontColor(TColor Color) override { Colour = Color; }
    TColor FontColor() const override { return Colour; }
    void SetFontBold(bool Bold) override { IsBold = Bold; }
    bool FontBold() const override { return IsBold; }
    void SetFontFixedPitch(bool Fixed) override { FixedPitch = Fixed; }

    void TextOut(int X, int Y, const std::string& Text) override
    {
        if (FailAtTextOut > 0 && --FailAtTextOut == 0)
            throw TPrinterError::FromSystem("The page could not be drawn");
        TEvent Event = TEvent::Named("TextOut");
        Event.X = X;
        Event.Y = Y;
        Event.Text = Text;
        Record(std::move(Event));
    }
    int TextWidth(const std::string& Text) override { return static_cast<int>(Text.size()) * Size * 6; }
    void StretchDraw(const TRect& Rect, const TPicture& Picture) override
    {
        TEvent Event = TEvent::Named("StretchDraw");
        Event.Rect = Rect;
        Event.Picture = &Picture;
        Record(Event);
    }

    // The n-th TextOut from now (1 = the next) throws.
    int FailAtTextOut = 0;

private:
    void Record(TEvent Event)
    {
        Event.FontName = FaceName;
        Event.FixedPitch = FixedPitch;
        Event.FontSize = Size;
        Log.push_back(std::move(Event));
    }

    std::vector<TEvent>& Log;
    std::string FaceName = "Default";
    int Size = 8;
    TColor Colour = clBlack;
    bool IsBold = false;
    bool FixedPitch = false;
};

class TFakePrinter : public TPrinter
{
public:
    explicit TFakePrinter(std::vector<TEvent>& Sink) : Page(Sink), Log(Sink) {}

    int PageWidth() override { return Width; }
    int PageHeight() override { return Height; }
    void BeginDoc() override
    {
        if (Open)
            throw TPrinterError::PrintingInProgress();
        Open = true;
        Log.push_back(TEvent::Named("BeginDoc"));
    }
    void EndDoc() override
    {
        Open = false;
        Log.push_back(TEvent::Named("EndDoc"));
        if (!SpoolerAnswer.empty())
            throw TPrinterError::FromSystem(SpoolerAnswer);
    }
    void Abort() override
    {
        Open = false;
        Log.push_back(TEvent::Named("Abort"));
    }
    bool Printing() const override { return Open; }
    TCanvas& Canvas() override { return Page; }

    int Width = 4760;
    int Height = 6814;
    bool Open = false;
    std::string SpoolerAnswer;
    TFakeCanvas Page;

private:
    std::vector<TEvent>& Log;
};

class PrintPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CalYear = 2024;
        BuildCalendar();
        SetDefaultHolidays();
        PaperSize = "A4";
        PictureFile = "/start/kitten.bmp";
        ReadBitmapFile = [this](const std::string& Path) -> std::unique_ptr<TPicture> {
            ReadPaths.push_back(Path);
            if (ReadFailure)
                ReadFailure();
            return std::make_unique<TFakePicture>();
        };
        ResetPrinter();
        PrinterFactory = [this] {
            auto Made = std::make_unique<TFakePrinter>(Log);
            Fake = Made.get();
            return Made;
        };
        Printer();
    }
    void TearDown() override
    {
        ResetPrinter();
        PrinterFactory = nullptr;
        ReadBitmapFile = nullptr;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> Result;
        for (const auto& Event : Log)
            if (Event.What != "TextOut")
                Result.push_back(Event.What);
        return Result;
    }
    std::vector<TEvent> TextOuts() const
    {
        std::vector<TEvent> Result;
        for (const auto& Event : Log)
            if (Event.What == "TextOut")
                Result.push_back(Event);
        return Result;
    }

    std::vector<TEvent> Log;
    std::vector<std::string> ReadPaths;
    std::function<void()> ReadFailure;
    TFakePrinter* Fake = nullptr;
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

// 600 dpi: 10 points are 83 pixels, 5 points 42. Only "A4" exactly selects the larger size.
const TPageCase PageCases[] = {
    {"A4", "A4", 4760, 6814, 83, 45}, // 6814 div 166 = 41
    {"A6", "A6", 4760, 6814, 42, 85}, // 6814 div 84 = 81
    {"LowerCaseA4", "a4", 4760, 6814, 42, 85},
    {"OddHeight", "A4", 2360, 3315, 83, 23},  // 3315 div 166 = 19; the picture ends at 1657
    {"WholeLines", "A4", 4760, 6640, 83, 44}, // 6640 = 40 whole lines of 166: exactly four below
};

TEST_F(PrintPageTest, DrawsOnePageInOrder)
{
    for (const auto& Case : PageCases) {
        SCOPED_TRACE(Case.Name);
        Log.clear();
        ReadPaths.clear();
        PaperSize = Case.Paper;
        Fake->Width = Case.Width;
        Fake->Height = Case.Height;

        PrintCalendarPage(Printer(), Shown);

        EXPECT_THAT(ReadPaths, ElementsAre("/start/kitten.bmp"));
        EXPECT_THAT(Names(), ElementsAre("BeginDoc", "StretchDraw", "EndDoc"));
        const TEvent& Picture = Log.at(1);
        EXPECT_EQ(Picture.Picture, &Shown) << "the picture shown is printed, not the one read";
        EXPECT_EQ(Picture.Rect.Left, 0);
        EXPECT_EQ(Picture.Rect.Top, 0);
        EXPECT_EQ(Picture.Rect.Right, Case.Width);
        EXPECT_EQ(Picture.Rect.Bottom, Case.Height / 2);

        // The calendar: title on the start line itself (printer mode), last week row 32 lines later,
        // every line at its number times the body font's height.
        const auto Texts = TextOuts();
        ASSERT_FALSE(Texts.empty());
        EXPECT_EQ(Texts.front().Text, "Calendar for 2024");
        EXPECT_EQ(Texts.front().Y, Case.StartLine * Case.LineHeight);
        EXPECT_EQ(Texts.back().Y, (Case.StartLine + 32) * Case.LineHeight);
        EXPECT_GT(Texts.front().Y, Case.Height / 2);
        EXPECT_LE(Texts.front().Y - Case.Height / 2, 4 * Case.LineHeight);
        for (const auto& Text : Texts) {
            EXPECT_EQ(Text.FontName, "Courier New");
            EXPECT_TRUE(Text.FixedPitch);
        }
        EXPECT_FALSE(Fake->Printing());
    }
}

TEST_F(PrintPageTest, UnreadablePictureFileBeginsNoJob)
{
    const std::vector<std::pair<std::function<void()>, std::string>> Failures = {
        {[] { throw TBitmapError::CannotOpen("/start/kitten.bmp"); }, "Cannot open file /start/kitten.bmp"},
        {[] { throw TBitmapError::NotValid(); }, "Bitmap image is not valid"},
        {[] { throw TBitmapError::StreamRead(); }, "Stream read error"},
    };
    for (const auto& [Failure, Message] : Failures) {
        SCOPED_TRACE(Message);
        Log.clear();
        ReadFailure = Failure;
        EXPECT_THAT([this] { PrintCalendarPage(Printer(), Shown); }, ThrowsMessage<TBitmapError>(StrEq(Message)));
        EXPECT_TRUE(Log.empty()) << "nothing reached the printer";
    }
}

TEST_F(PrintPageTest, FailureOnThePageAbortsTheJob)
{
    Fake->Page.FailAtTextOut = 5;
    EXPECT_THAT([this] { PrintCalendarPage(Printer(), Shown); },
                ThrowsMessage<TPrinterError>(StrEq("The page could not be drawn")));
    EXPECT_THAT(Names(), ElementsAre("BeginDoc", "StretchDraw", "Abort"));
    EXPECT_FALSE(Fake->Printing());
}

TEST_F(PrintPageTest, JobAlreadyOpenIsNeitherAbortedNorEnded)
{
    Fake->Open = true;
    EXPECT_THAT([this] { PrintCalendarPage(Printer(), Shown); },
                ThrowsMessage<TPrinterError>(StrEq("Printing in progress")));
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(Fake->Printing()) << "the job under way goes on";
}

TEST_F(PrintPageTest, SpoolerRefusalIsReported)
{
    Fake->SpoolerAnswer = "Destination \"CalendarPDF\" is not accepting jobs.";
    EXPECT_THAT([this] { PrintCalendarPage(Printer(), Shown); },
                ThrowsMessage<TPrinterError>(StrEq("Destination \"CalendarPDF\" is not accepting jobs.")));
    EXPECT_THAT(Names(), ElementsAre("BeginDoc", "StretchDraw", "EndDoc"));
}

} // namespace
