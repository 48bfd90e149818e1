/*
 * Loads holiday files from a temporary folder through LoadHolidays() and checks the whole result:
 * year, entries, notice or failure message. A load tries the year's own file in the start folder
 * first; when that is not found, it runs the scripted dialog, whose answer has to be set with
 * Cancel() or ConfirmWith() before Load(). The name of a chosen file then decides the year. Failed
 * loads go through ExpectFailure(), which demands that nothing but the message comes back. The
 * last tests cover the file name rules alone, without loading.
 */
#include "calendar/HolidayLoader.h"
#include "calendar/HolidayList.h"
#include "platform/Errors.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/Descriptors.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StreamBuffers.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

// Written out instead of taken from DefaultHolidays(), so a change of the defaults shows up as a
// failure here.
const std::vector<std::string> BuiltIn = {"01/01", "01/05", "09/08", "25/12"};

// The holidays of 2025 loaded from a start folder of the test's own, a missing file asked for in Dialog.
class HolidayLoaderFixture : public TCalendarTest
{
protected:
    THolidayLoad Load(std::uint16_t Year = 2025) { return LoadHolidays(StartDir, Year, ChooserOf(Dialog)); }

    static std::vector<std::string> Entries(const THolidayLoad& Loaded)
    {
        // Entries start at slot 1, so the range runs from there over Count elements; a Count of 0
        // gives an empty vector.
        return {Loaded.Holidays.Entries + 1, Loaded.Holidays.Entries + 1 + Loaded.Holidays.Count};
    }

    // A failed load gives its message and nothing else: no year, no list, no notice.
    static void ExpectFailure(const THolidayLoad& Loaded, const std::string& Message)
    {
        EXPECT_FALSE(Loaded.Loaded());
        EXPECT_EQ(Loaded.Failure, Message);
        EXPECT_EQ(Loaded.Year, 0);
        EXPECT_EQ(Loaded.Holidays.Count, 0);
        EXPECT_THAT(Loaded.Notice, IsEmpty());
    }

    // Must stay above StartDir, which is initialized from it: members are initialized in the order
    // of their declaration.
    TTempDir Dir;
    const std::string StartDir = Dir.Path().string();
    TScriptedOpenDialog Dialog;
};

// With Count 99 the lines run up to "99/01". That is no date, but the loader keeps lines as text,
// so it serves to overfill the list.
std::string Lines(int Count)
{
    std::string Bytes;
    for (int Day = 1; Day <= Count; ++Day)
        Bytes += (Day < 10 ? "0" : "") + std::to_string(Day) + "/01\r\n";
    return Bytes;
}

// The entries expected from Lines(Count): the same texts without their breaks.
std::vector<std::string> Keys(int Count)
{
    std::vector<std::string> Result;
    for (int Day = 1; Day <= Count; ++Day)
        Result.push_back((Day < 10 ? "0" : "") + std::to_string(Day) + "/01");
    return Result;
}

struct TLineCase
{
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Entries;
    // True where the file holds more lines than the list can take, which is when the load must
    // return a notice.
    bool Noticed = false;
};

// Literals are split after \x escapes because the escape would otherwise take in the digits that
// follow it. In OverLongLine, 300 letters are cut to 255 and the other 45 are dropped, not turned
// into a second entry. Twenty lines and an empty one fill the list exactly and bring no notice; a
// twenty-first date does.
const TLineCase LineCases[] = {
    {"CrLf", "01/01\r\n25/12\r\n", {"01/01", "25/12"}},
    {"CrAlone", "01/01\r25/12\r", {"01/01", "25/12"}},
    {"LfAlone", "01/01\n25/12\n", {"01/01", "25/12"}},
    {"MixedBreaks", "01/01\r\n01/05\r09/08\n25/12\r\n", {"01/01", "01/05", "09/08", "25/12"}},
    {"EndMarkStartsALine",
     "01/01\r\n\x1A"
     "25/12\r\n",
     {"01/01"}},
    {"EndMarkInsideALine",
     "01/01\r\n25/1\x1A"
     "2\r\n",
     {"01/01", "25/1"}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "01/01\r\n25/12\r\n",
     {"01/01", "25/12"}},
    {"NoFinalBreak", "01/01\r\n25/12", {"01/01", "25/12"}},
    {"EmptyFile", "", {}},
    {"FirstLineEmpty", "\r\n01/01\r\n", {}},
    {"StopsAtTheFirstEmptyLine", "01/01\r\n25/12\r\n\r\n09/08\r\n", {"01/01", "25/12"}},
    {"BlanksAndOtherTextKept", " 01/01\r\n1/5\r\n", {" 01/01", "1/5"}},
    {"OverLongLine", std::string(300, 'A') + "\r\n25/12\r\n", {std::string(255, 'A'), "25/12"}},
    {"TwentyLines", Lines(20) + "\r\n", Keys(20)},
    {"TwentyOneLines", Lines(21), Keys(20), true},
    {"ManyLines", Lines(99), Keys(20), true},
};

class HolidayLineTest : public HolidayLoaderFixture, public testing::WithParamInterface<TLineCase>
{
};

// The year's own file is read without a dialog, whatever it holds.
TEST_P(HolidayLineTest, FileGivesTheseEntries)
{
    const TLineCase& Case = GetParam();
    // The name matches the default year of Load(), so this file is found without asking.
    const std::string Path = Dir.Write("hols2025.txt", Case.Bytes);

    const THolidayLoad Loaded = Load();

    EXPECT_TRUE(Loaded.Loaded());
    EXPECT_EQ(Entries(Loaded), Case.Entries);
    EXPECT_EQ(Loaded.Year, 2025);
    EXPECT_THAT(Dialog.Runs, IsEmpty());
    if (Case.Noticed)
        EXPECT_EQ(Loaded.Notice, "Only the first 20 holidays of " + Path + " are used.");
    else
        EXPECT_THAT(Loaded.Notice, IsEmpty());
    // The loading shows nothing itself: the window shows the notice.
    EXPECT_THAT(Scripted.Notices, IsEmpty());
}

// Each Name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, HolidayLineTest, testing::ValuesIn(LineCases),
                         [](const testing::TestParamInfo<TLineCase>& Info) { return std::string(Info.param.Name); });

using HolidayLoaderTest = HolidayLoaderFixture;

TEST_F(HolidayLoaderTest, MissingFileCancelledGivesTheBuiltInDates)
{
    Dialog.Cancel();
    const THolidayLoad Loaded = Load();

    EXPECT_TRUE(Loaded.Loaded());
    EXPECT_EQ(Entries(Loaded), BuiltIn);
    EXPECT_EQ(Loaded.Year, 2025);
    ASSERT_EQ(Dialog.Runs.size(), 1u);
    EXPECT_EQ(Dialog.Runs[0].Filter, "Text Files (hols*.txt)|HOLS*.TXT");
    EXPECT_EQ(Dialog.Runs[0].InitialDir, StartDir);
    // The title gives the bare file name; the folder is passed separately as InitialDir.
    EXPECT_EQ(Dialog.Runs[0].Title, "hols2025.txt not found");
}

// The year asked for comes back with its list, or with the built-in dates; a failure gives no year.
TEST_F(HolidayLoaderTest, TheYearAskedForComesWithItsList)
{
    // The year goes into the name without padding: 7 looks for hols7.txt, not hols0007.txt.
    Dir.Write("hols7.txt", "07/07\r\n");
    const THolidayLoad Seven = Load(7);
    EXPECT_EQ(Seven.Year, 7);
    EXPECT_THAT(Entries(Seven), ElementsAre("07/07"));

    Dialog.Cancel();
    const THolidayLoad Cancelled = Load(2031);
    EXPECT_EQ(Cancelled.Year, 2031);
    EXPECT_EQ(Entries(Cancelled), BuiltIn);
    EXPECT_EQ(Dialog.Runs.at(0).Title, "hols2031.txt not found");

    // This file was never written, so the name gives a good year but the open fails. Neither 2031
    // nor 2032 may then come back as the year.
    Dialog.ConfirmWith(Dir.File("hols2032.txt"));
    ExpectFailure(Load(2031), "File not found");
}

struct TChosenCase
{
    const char* Name;
    std::string File; // inside the temporary folder; written unless Message says it is missing
    // Set when the load must succeed with this year; empty when it must fail with Message.
    std::optional<std::uint16_t> Year;
    const char* Message = nullptr;
};

// The year is read from the four characters before the first dot of the name: "hols12345.txt"
// gives "2345", and "hols999.txt" gives "s999", which is no number. "0000" and "-123" do convert
// but lie outside 1 to 65535, hence their different message.
const TChosenCase ChosenCases[] = {
    {"DotInAFolderDoesNotDecide", "my.files/hols2030.txt", 2030},
    {"FiveDigitsGiveTheLastFour", "hols12345.txt", 2345},
    {"UpperCaseName", "HOLS2026.TXT", 2026},
    {"ThreeDigitsAreNoNumber", "hols999.txt", std::nullopt, "'s999' is not a valid integer value"},
    {"YearZeroIsRefused", "hols0000.txt", std::nullopt, "'0000' is not a valid year (1 to 65535)"},
    {"NegativeYearIsRefused", "x-123.txt", std::nullopt, "'-123' is not a valid year (1 to 65535)"},
};

class HolidayChosenTest : public HolidayLoaderFixture, public testing::WithParamInterface<TChosenCase>
{
};

TEST_P(HolidayChosenTest, ChosenFileNameGivesTheYear)
{
    const TChosenCase& Case = GetParam();
    const std::string Path = Dir.Write(Case.File, "04/07\r\n");

    // There is no hols2025.txt in the folder, so Load() has to ask, and the year it returns comes
    // from the chosen name instead of the 2025 requested.
    Dialog.ConfirmWith(Path);
    const THolidayLoad Loaded = Load();
    if (Case.Year) {
        EXPECT_EQ(Loaded.Year, *Case.Year);
        EXPECT_THAT(Entries(Loaded), ElementsAre("04/07"));
    } else {
        ExpectFailure(Loaded, Case.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, HolidayChosenTest, testing::ValuesIn(ChosenCases),
                         [](const testing::TestParamInfo<TChosenCase>& Info) { return std::string(Info.param.Name); });

// A chosen name that gives a good year but cannot be read: nothing changes, and nothing stays open.
TEST_F(HolidayLoaderTest, ChosenFileThatCannotBeOpenedChangesNothing)
{
    std::filesystem::create_directory(Dir.File("hols2032.txt"));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a load
    // that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(Dir.File("hols2033.txt").c_str(), 0600), 0);
    const struct
    {
        const char* Name;
        std::string Path;
        const char* Message;
    } Cases[] = {
        {"typed name of a missing file", Dir.File("hols2031.txt"), "File not found"},
        {"missing folder", Dir.File("gone/hols2031.txt"), "Path not found"},
        {"folder", Dir.File("hols2032.txt"), "Is a folder, not a file"},
        {"FIFO", Dir.File("hols2033.txt"), "Not a regular file"},
    };
    // Counted before the first load, so that a descriptor left open by any failing case shows up
    // in the comparison after it.
    const std::size_t Before = OpenDescriptors();
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Dialog.ConfirmWith(Case.Path);
        ExpectFailure(Load(), Case.Message);
        EXPECT_EQ(OpenDescriptors(), Before);
    }
}

// Loaded by a process that is not root, since permissions do not stop root.
TEST_F(HolidayLoaderTest, UnreadableFileChangesNothing)
{
    const std::string Path = Dir.Write("hols2025.txt", "01/01\r\n");
    // Other users need execute permission on the folder to reach the file by its path. Without it
    // the failure would come from the folder and not from the file's own permissions.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    std::filesystem::permissions(Path, std::filesystem::perms::none);

    // The probe fails like for a missing file, so the dialog comes; the same file chosen fails to open.
    Dialog.ConfirmWith(Path);
    RunUnprivileged([&] {
        ExpectFailure(Load(), "File access denied");
        EXPECT_EQ(Dialog.Runs.size(), 1u);
    });
}

TEST_F(HolidayLoaderTest, ReadErrorInTheMiddleChangesNothing)
{
    const std::string Path = Dir.Write("hols2026.txt", "01/01\r\n25/12\r\n");
    // The failure comes after the first full line and two bytes of the second. The "01/01" already
    // read must not survive in the result, which ExpectFailure() checks through Count 0.
    TFailingStreamBuf Source("01/01\r\n25/12\r\n", 9);
    // The load takes its bytes from this buffer, while the file on disk lets the year's own file
    // be found without a dialog.
    Scripted.TextSource = &Source;

    ExpectFailure(Load(2026), "Disk read error");
    EXPECT_THAT(Scripted.TextFilesOpened, ElementsAre(Path));
    EXPECT_EQ(Source.Served(), 9u);
}

TEST_F(HolidayLoaderTest, FileOverOneMebibyteIsRefusedUnread)
{
    // One line with no break: the kind of file that takes seconds to scan. A file of exactly 1 MiB is
    // still read (its first line is no date, but it is taken as the list's only entry).
    const std::string Year = Dir.File("hols2025.txt");
    // In a folder of its own, so the load does not find it by itself and it has to be chosen.
    const std::string Chosen = Dir.File("big/hols2027.txt");
    std::filesystem::create_directory(Dir.File("big"));
    const struct
    {
        const char* Name;
        std::string Path;
        std::uintmax_t Size;
        bool Refused;
    } Cases[] = {
        {"year's own file, 1 MiB + 1", Year, 1024 * 1024 + 1, true},
        {"year's own file of 1 GiB", Year, std::uintmax_t{1} << 30, true},
        {"chosen file, 1 MiB + 1", Chosen, 1024 * 1024 + 1, true},
        {"year's own file of exactly 1 MiB", Year, 1024 * 1024, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A file left by the previous case would be loaded in place of the chosen one, and the
        // dialog would never run.
        std::filesystem::remove(Year);
        // The file has to exist before resize_file can stretch it. The added bytes read as zeros
        // and hold no break, so the accepted file is a single line and gives Count 1.
        Dir.Write(Case.Path == Year ? "hols2025.txt" : "big/hols2027.txt", "01/01");
        // A sparse file: its size is what is refused, not its content.
        std::filesystem::resize_file(Case.Path, Case.Size);
        if (Case.Path == Chosen)
            Dialog.ConfirmWith(Chosen);
        // The record grows with each load; clearing it lets the check below see this case alone.
        Scripted.TextFilesOpened.clear();
        const THolidayLoad Loaded = Load();
        if (Case.Refused) {
            ExpectFailure(Loaded, "'" + Case.Path + "' is too large for a holiday file");
        } else {
            EXPECT_TRUE(Loaded.Loaded());
            EXPECT_EQ(Loaded.Holidays.Count, 1);
        }
        // A refused file is recorded as opened too, once. In the chosen case the missing file of
        // the year does not appear.
        EXPECT_THAT(Scripted.TextFilesOpened, ElementsAre(Case.Path));
    }
}

class YearFromHolidayFileNameTest : public TCalendarTest
{
};

// The start folder and the name are joined by one separator, also when the start folder is the root.
TEST_F(YearFromHolidayFileNameTest, HolidayFileNameJoinsTheStartFolderOnce)
{
    EXPECT_EQ(HolidayFileName("/home/anna", 2027), "/home/anna/hols2027.txt");
    EXPECT_EQ(HolidayFileName("/", 2027), "/hols2027.txt");
    EXPECT_EQ(HolidayFileName("/home/anna", 7), "/home/anna/hols7.txt");
}

// Four characters are taken, starting four before the first dot but never before the start of the
// name. So "ab.txt" gives "ab.t", and a name without a dot gives its first four characters:
// "hols2030" gives "hols". A leading X marks hexadecimal: X7E8 is 7 * 256 + 14 * 16 + 8 = 2024. In
// "$FFFF.txt" the $ falls outside the four characters, and "FFFF" alone is no number.
TEST_F(YearFromHolidayFileNameTest, FourCharactersBeforeTheFirstDotOfTheName)
{
    const struct
    {
        std::string Path;
        std::optional<std::uint16_t> Year;
        const char* Message;
    } Cases[] = {
        {"/home/a.b/hols2030.txt", 2030, nullptr},
        {"/home/hols2030.backup.txt", 2030, nullptr},
        {"/home/2030.txt", 2030, nullptr},
        {"hols9999.txt", 9999, nullptr},
        {"/data.d/1999", 1999, nullptr},
        {"/home/hols0001.txt", 1, nullptr},
        {"/home/ab.txt", std::nullopt, "'ab.t' is not a valid integer value"},
        {"/x.y/hols2030", std::nullopt, "'hols' is not a valid integer value"},
        {"/x/12", 12, nullptr},
        {"/x/", std::nullopt, "'' is not a valid integer value"},
        {"/x/$FFFF.txt", std::nullopt, "'FFFF' is not a valid integer value"},
        {"/x/X7E8.txt", 2024, nullptr},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        if (Case.Year)
            EXPECT_EQ(YearFromHolidayFileName(Case.Path), *Case.Year);
        else
            EXPECT_THAT([&] { YearFromHolidayFileName(Case.Path); }, ThrowsMessage<TConvertError>(StrEq(Case.Message)));
    }
}

} // namespace
