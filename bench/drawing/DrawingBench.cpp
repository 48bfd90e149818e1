// Times BuildCalendar, the composition of all 20 week rows and DrawCalendar on the screen surface, each
// beside its floor, and prints how far each stands above its floor.

#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/CalendarText.h"
#include "platform/qt/QtCanvas.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The days of 2022, one day cell each.
constexpr double DayCells = 365.0;

TCalendar Year2022()
{
    // The measured functions and their floors share this calendar, so both sides of a ratio handle
    // the same days and holidays.
    return MakeCalendar(2022, DefaultHolidays(), TPaperSize::A4);
}

void BM_BuildCalendar(benchmark::State& State)
{
    for (auto _ : State) {
        // Made anew in each pass, so the time includes setting up the grid object as well as
        // filling it.
        TYearGrid Grid = BuildCalendar(2022);
        // These two calls make the compiler treat the grid as read and memory as changed; without
        // them it could drop the work, since nothing else uses the result.
        benchmark::DoNotOptimize(Grid);
        benchmark::ClobberMemory();
    }
}

// The least work that gives the same grid: clear it and write each day where a weekday known in advance
// puts it.
void BM_BuildCalendarFloor(benchmark::State& State)
{
    // Built once outside the timing, for its month lengths and its storage; the loop then
    // overwrites the days in place.
    TYearGrid Grid = BuildCalendar(2022);
    auto& DayGrid = Grid.DayGrid;
    const auto& MonthDays = Grid.MonthDays;
    // The number of empty cells before 1 January: columns count from 1, gaps from 0.
    const int FirstGap = JanuaryFirstColumn(2022) - 1;
    for (auto _ : State) {
        int Gap = FirstGap;
        for (int m = 1; m <= 12; ++m) {
            // Clearing is part of the work, as cells outside the month have to hold 0.
            for (auto& Row : DayGrid[m])
                for (auto& Cell : Row)
                    Cell = 0;
            // Gap + i is the cell's position counted from 0, seven to a row. With a gap of 6, day
            // 1 lands in row 1, column 7, and day 2 in row 2, column 1.
            for (int i = 0; i < MonthDays[m]; ++i)
                DayGrid[m][(Gap + i) / 7 + 1][(Gap + i) % 7 + 1] = i + 1;
            // The next month starts in the column after this one's last day: a gap of 6 and 31
            // days give 37 % 7 = 2.
            Gap = (Gap + MonthDays[m]) % 7;
        }
        benchmark::DoNotOptimize(DayGrid);
        benchmark::ClobberMemory();
    }
}

void BM_ComposeWeekRows(benchmark::State& State)
{
    const TCalendar Calendar = Year2022();
    std::size_t Length = 0;
    // Stands in for the drawing of holiday cells: it is handed the plain text before such a cell
    // and adds 4 for the cell itself, as wide as the blank cell in the floor. The handler is made
    // once, outside the timing.
    const THolidayCellHandler CountRuns = [&Length](const std::string& PlainRun, std::uint8_t) {
        Length += PlainRun.size() + 4;
    };
    for (auto _ : State) {
        // Four quarters of five rows make the 20 rows.
        for (int q = 0; q <= 3; ++q)
            for (int w = 1; w <= 5; ++w)
                Length += ComposeWeekRow(Calendar, q, w, CountRuns).size();
        benchmark::DoNotOptimize(Length);
    }
}

// The same 20 rows of text put together from day cells prepared in advance, without holiday look-ups.
void BM_ComposeWeekRowsFloor(benchmark::State& State)
{
    const TCalendar Calendar = Year2022();
    const auto& DayGrid = Calendar.Grid.DayGrid;
    // Indexed by the day number itself, with slot 0 as the blank cell, so that a 0 from the grid
    // needs no special case.
    std::array<std::string, 32> Cells;
    Cells[0] = "    ";
    for (int Day = 1; Day <= 31; ++Day)
        Cells[static_cast<std::size_t>(Day)] = DayText(Day) + " ";
    std::size_t Length = 0;
    for (auto _ : State) {
        for (int q = 0; q <= 3; ++q)
            for (int w = 1; w <= 5; ++w) {
                // A new string for each row, so the floor also pays for growing the text.
                std::string Row;
                for (int m = 3 * q + 1; m <= 3 * q + 3; ++m) {
                    for (int c = 1; c <= 7; ++c) {
                        int Day = DayGrid[m][w][c];
                        // A month that reaches a sixth week shows those days in the empty cells of
                        // its first row, as only five rows are printed. With a gap of 6 and 31
                        // days, the 30th and 31st stand in row 6, columns 1 and 2, and move up
                        // before day 1 in column 7.
                        if (w == 1 && Day == 0)
                            Day = DayGrid[m][6][c];
                        Row += Cells[static_cast<std::size_t>(Day)];
                    }
                    // One more blank closes each month: at four characters a cell, a row has 3 x
                    // (7 x 4 + 1) = 87 characters.
                    Row += ' ';
                }
                Length += Row.size();
            }
        benchmark::DoNotOptimize(Length);
    }
}

void BM_DrawCalendar(benchmark::State& State)
{
    const TCalendar Calendar = Year2022();
    // One canvas serves all passes, so creating it is not timed and each pass draws over the one
    // before.
    TQtImageCanvas Canvas(640, 385);
    for (auto _ : State)
        DrawCalendar(Calendar, TDrawingMode::Screen, 640, 0, Canvas);
    // Fetched after the loop, so finishing the image stays out of the time while the drawn pixels
    // still count as used.
    benchmark::DoNotOptimize(Canvas.FinishedImage().constBits());
}

// A plain QPainter loop: the same 29 lines in the same fonts, colours and places on the same kind of
// image, with an opaque white background, and no runs, holiday cells or measuring.
void BM_DrawCalendarFloor(benchmark::State& State)
{
    const TCalendar Calendar = Year2022();
    QImage Surface(640, 385, QImage::Format_RGB32);
    // 3780 dots per metre are 96 dots per inch (3780 x 0.0254 = 96.01).
    Surface.setDotsPerMeterX(3780);
    Surface.setDotsPerMeterY(3780);
    Surface.fill(Qt::white);
    auto MakeFont = [](int PixelSize, bool Bold) {
        QFont Font("Courier New");
        Font.setPixelSize(PixelSize);
        Font.setBold(Bold);
        Font.setHintingPreference(QFont::PreferFullHinting);
        return Font;
    };
    // At 96 dots per inch, 15 and 11 pixels match 11-point and 8-point type: 11 x 96 / 72 = 14.67
    // and 8 x 96 / 72 = 10.67, rounded.
    const QFont Title = MakeFont(15, true);
    const QFont Header = MakeFont(11, true);
    const QFont Body = MakeFont(11, false);
    // drawText places text by its baseline, so the ascent is added to the top of a line to get
    // there.
    const int TitleAscent = QFontMetrics(Title, &Surface).ascent();
    const int BodyAscent = QFontMetrics(Body, &Surface).ascent();
    const QString TitleText = QString::fromStdString("Calendar for " + std::to_string(Calendar.Year()));
    const QString Weekdays = QString::fromStdString(WeekdayHeaderLine());
    // All text is composed and converted before the loop, which leaves only painting in the time.
    std::vector<QString> Headers;
    std::vector<QString> Rows;
    for (int q = 0; q <= 3; ++q) {
        Headers.push_back(QString::fromLatin1(MonthTitles[q]));
        for (int w = 1; w <= 5; ++w)
            Rows.push_back(QString::fromStdString(WeekRowText(Calendar, q, w)));
    }
    // Centred by measured width: a title 150 pixels wide would start at (640 - 150) / 2 = 245.
    const int TitleX = (640 - QFontMetrics(Title, &Surface).horizontalAdvance(TitleText)) / 2;
    // The first month line alone sets the left edge for all headers and rows, which keeps the
    // columns of the four quarters aligned.
    const int Origin = (640 - QFontMetrics(Header, &Surface).horizontalAdvance(Headers[0])) / 2;

    // The painter stays open across all passes, so opening it is not timed.
    QPainter Painter(&Surface);
    // Opaque text repaints its own background; otherwise the smoothed edges of the letters would
    // build up from pass to pass.
    Painter.setBackgroundMode(Qt::OpaqueMode);
    Painter.setBackground(Qt::white);
    for (auto _ : State) {
        Painter.setFont(Title);
        Painter.setPen(QColor(128, 0, 0));
        Painter.drawText(TitleX, 11 + TitleAscent, TitleText);
        for (int q = 0; q <= 3; ++q) {
            const int Top = (3 + 8 * q) * 11;
            Painter.setFont(Header);
            Painter.setPen(QColor(0, 0, 255));
            Painter.drawText(Origin, Top + BodyAscent, Headers[static_cast<std::size_t>(q)]);
            Painter.drawText(Origin, Top + 11 + BodyAscent, Weekdays);
            Painter.setFont(Body);
            Painter.setPen(Qt::black);
            for (int w = 1; w <= 5; ++w)
                Painter.drawText(Origin, Top + 11 * (1 + w) + BodyAscent,
                                 Rows[static_cast<std::size_t>(5 * q + w - 1)]);
        }
    }
    Painter.end();
    benchmark::DoNotOptimize(Surface.constBits());
}

// PrintSummary finds the results by these function names. A benchmark renamed here but not in its
// table loses its summary row without a message.
BENCHMARK(BM_BuildCalendar);
BENCHMARK(BM_BuildCalendarFloor);
BENCHMARK(BM_ComposeWeekRows);
BENCHMARK(BM_ComposeWeekRowsFloor);
// The unit changes only the library's table; the summary works in nanoseconds throughout.
BENCHMARK(BM_DrawCalendar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCalendarFloor)->Unit(benchmark::kMicrosecond);

// Prints the usual table and keeps each benchmark's time per iteration for the summary.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    // The fastest repetition of each: other work on the machine only ever adds time.
    std::map<std::string, double> Nanoseconds;

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const auto& Result : Runs) {
            // Means, medians and other aggregates are left out, as are failed runs; zero
            // iterations would make the division below meaningless.
            if (Result.run_type != Run::RT_Iteration || Result.error_occurred || Result.iterations == 0)
                continue;
            // The accumulated time is in seconds over all iterations: 0.5 s for 1,000,000
            // iterations gives 500 ns.
            const double PerIteration = Result.real_accumulated_time * 1e9 / static_cast<double>(Result.iterations);
            // The function name is the same for each repetition, so they share one entry. emplace
            // leaves an existing entry alone, and the smaller time is then kept: 520 followed by
            // 500 leaves 500.
            const auto [Entry, New] = Nanoseconds.emplace(Result.run_name.function_name, PerIteration);
            if (!New)
                Entry->second = std::min(Entry->second, PerIteration);
        }
        ConsoleReporter::ReportRuns(Runs);
    }
};

void PrintSummary(const std::map<std::string, double>& Nanoseconds)
{
    struct TPair
    {
        const char* Label;
        const char* Measured;
        const char* Floor;
        const char* Goal;
    };
    // The goals are only printed; no result is compared with them and the exit code does not
    // depend on them.
    const TPair Pairs[] = {
        {"BuildCalendar", "BM_BuildCalendar", "BM_BuildCalendarFloor", "well under 1000 ns a day cell"},
        {"20 week rows", "BM_ComposeWeekRows", "BM_ComposeWeekRowsFloor", "well under 1000 ns a day cell"},
        {"DrawCalendar", "BM_DrawCalendar", "BM_DrawCalendarFloor", "within 1.3 x its floor"},
    };
    std::printf("\n%-14s %12s %12s %7s %14s   goal\n", "", "time (ns)", "floor (ns)", "ratio", "ns/day cell");
    for (const auto& Pair : Pairs) {
        const auto Measured = Nanoseconds.find(Pair.Measured);
        const auto Floor = Nanoseconds.find(Pair.Floor);
        // A benchmark filter on the command line can leave out either half of a pair, and then
        // there is no ratio to print.
        if (Measured == Nanoseconds.end() || Floor == Nanoseconds.end())
            continue;
        // All three measured functions cover a whole year per pass, so dividing by 365 gives the
        // cost of a day cell: 3650 ns become 10.0.
        std::printf("%-14s %12.0f %12.0f %7.2f %14.1f   %s\n", Pair.Label, Measured->second, Floor->second,
                    Measured->second / Floor->second, Measured->second / DayCells, Pair.Goal);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes out the options meant for Qt and adjusts argc and argv, so the copy for the benchmark
    // library has to be made after it.
    QGuiApplication App(argc, argv);

    // Unless told otherwise, each benchmark runs in several repetitions interleaved with the others, so
    // that a measurement and its floor see the same load on the machine.
    std::vector<char*> Arguments(argv, argv + argc);
    // Arguments will hold pointers into these two strings, so they must live as long as it does.
    std::string Repetitions = "--benchmark_repetitions=7";
    std::string Interleaving = "--benchmark_enable_random_interleaving=true";
    // Matches the start of an argument only, so that a flag is found whatever value follows it.
    auto Given = [&](const char* Prefix) {
        return std::any_of(Arguments.begin(), Arguments.end(),
                           [Prefix](const char* Argument) { return std::string(Argument).rfind(Prefix, 0) == 0; });
    };
    if (!Given("--benchmark_repetitions"))
        Arguments.push_back(Repetitions.data());
    if (!Given("--benchmark_enable_random_interleaving"))
        Arguments.push_back(Interleaving.data());
    // Counted before the closing null pointer is added, which is not an argument.
    int Count = static_cast<int>(Arguments.size());
    Arguments.push_back(nullptr);
    benchmark::Initialize(&Count, Arguments.data());
    // Initialize has removed the flags it knows; whatever is left besides the program name is
    // reported and ends the run.
    if (benchmark::ReportUnrecognizedArguments(Count, Arguments.data()))
        return 1;
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    PrintSummary(Reporter.Nanoseconds);
    return 0;
}
