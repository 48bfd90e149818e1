/*
 * Checks the text file reader on line breaks, overlong lines, read errors and files that cannot be
 * opened. The line rules run on bytes in memory through a stream buffer, while the opening rules
 * use real files in a temporary folder. Opening is tested together with
 * TRegularFile::CanOpenForReading, which must agree with the reader about the same path.
 */
#include "platform/TextFile.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/Descriptors.h"
#include "tests/support/StreamBuffers.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

// Asks Eof before each ReadLine, the order the reader is used in throughout. A read error leaves
// as an exception, and the lines gathered so far are lost with it.
std::vector<std::string> ReadAll(TTextFile& File)
{
    std::vector<std::string> Lines;
    while (!File.Eof())
        Lines.push_back(File.ReadLine());
    return Lines;
}

// Source is declared before File so that it is destroyed after the reader that draws on it.
std::vector<std::string> ReadAll(const std::string& Bytes)
{
    std::stringbuf Source(Bytes);
    TTextFile File(Source);
    return ReadAll(File);
}

class TextFileTest : public TCalendarTest
{
};

// The detailed line rules are shown through holiday loading; these are the corners only the reader
// itself sees: it does not stop at empty lines, and its byte-order-mark check must give back bytes
// that only begin like one.
TEST_F(TextFileTest, LineCorners)
{
    // Byte 26 ends the text wherever it stands, so "A\r\x1A\r\nB" yields only "A". Where a B
    // follows \xBF the literal is split, because the compiler would otherwise take the B as
    // another hex digit of the escape.
    const struct
    {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Lines;
    } Cases[] = {
        {"empty lines are lines", "A\r\n\r\nB\n\nC", {"A", "", "B", "", "C"}},
        {"CR CR LF is two breaks", "A\r\r\nB", {"A", "", "B"}},
        {"LF CR is two breaks", "A\n\rB", {"A", "", "B"}},
        {"only a mark", "\xEF\xBB\xBF", {}},
        {"half a mark stays in the line", "\xEF\xBBX\r\nY", {"\xEF\xBBX", "Y"}},
        {"a lone first mark byte", "\xEF", {"\xEF"}},
        {"a mark later is text",
         "A\r\n\xEF\xBB\xBF"
         "B",
         {"A", "\xEF\xBB\xBF"
               "B"}},
        {"a break and then byte 26", "A\r\x1A\r\nB", {"A"}},
        {"only byte 26",
         "\x1A"
         "A",
         {}},
        {"blanks and tabs kept", " 01/01 \t\r\n", {" 01/01 \t"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ReadAll(Case.Bytes), Case.Lines);
    }
}

TEST_F(TextFileTest, LongLinesAcrossReadChunksAreCutAndResumed)
{
    // A line keeps at most 255 characters and the rest is dropped up to its break: 255 Bs come
    // back whole, 256 Cs lose one, and 200000 As shrink to 255. The final "D" proves that reading
    // resumes at the next line and not inside the long one.
    const std::string Long(200000, 'A');
    TTempDir Dir;
    const std::string Path =
        Dir.Write("long.txt", std::string(255, 'B') + "\r\n" + std::string(256, 'C') + "\r\n" + Long + "\r\nD");
    TTextFile File(Path);
    EXPECT_THAT(ReadAll(File), ElementsAre(std::string(255, 'B'), std::string(255, 'C'), std::string(255, 'A'), "D"));
}

TEST_F(TextFileTest, ReadFailureInTheMiddleRaisesAfterTheLinesBeforeIt)
{
    // The first line and its break take 7 bytes, so a failure at 9 falls two bytes into the second
    // line. The "25" already read must not be returned as a line.
    TFailingStreamBuf Source("01/01\r\n25/12\r\n", 9);
    TTextFile File(Source);
    ASSERT_FALSE(File.Eof());
    EXPECT_EQ(File.ReadLine(), "01/01");
    EXPECT_THAT([&] { File.ReadLine(); }, ThrowsMessage<TFileError>(StrEq("Disk read error")));

    // With a failure at 0 the error already comes out of Eof, which has to look at the first byte
    // to answer.
    TFailingStreamBuf Broken("01/01", 0);
    TTextFile Other(Broken);
    EXPECT_THAT([&] { Other.Eof(); }, ThrowsMessage<TFileError>(StrEq("Disk read error")));
}

TEST_F(TextFileTest, RegularFilesOpen)
{
    TTempDir Dir;
    const std::string Path = Dir.Write("hols2025.txt", "01/01\r\n25/12\r\n");
    EXPECT_TRUE(TRegularFile::CanOpenForReading(Path));
    EXPECT_TRUE(TRegularFile::CanOpenForReading(Dir.Write("empty.txt", "")));
    TTextFile File(Path);
    EXPECT_THAT(ReadAll(File), ElementsAre("01/01", "25/12"));
}

// Each of these fails at once, by cause, for the probe and for the open alike, and holds nothing open.
TEST_F(TextFileTest, OpenFailuresNameTheCause)
{
    TTempDir Dir;
    Dir.Write("file.txt", "01/01");
    std::filesystem::create_directory(Dir.File("folder.txt"));
    // Opening a FIFO for reading normally waits for a writer, so a reader that did not guard
    // against this would hang here instead of failing.
    ASSERT_EQ(::mkfifo(Dir.File("fifo.txt").c_str(), 0600), 0);
    const struct
    {
        const char* Name;
        std::string Path;
        const char* Message;
    } Cases[] = {
        {"missing file", Dir.File("hols2031.txt"), "File not found"},
        {"missing folder", Dir.File("nowhere/hols2031.txt"), "Path not found"},
        {"a file as a folder", Dir.File("file.txt/hols2031.txt"), "Path not found"},
        {"empty name", "", "File not found"},
        {"folder", Dir.File("folder.txt"), "Is a folder, not a file"},
        {"FIFO without a writer", Dir.File("fifo.txt"), "Not a regular file"},
        {"device", "/dev/zero", "Not a regular file"},
    };
    // Compared after each case to catch a descriptor left open. When the TTextFile constructor
    // throws, its destructor does not run, so the failed open has to release what it took.
    const std::size_t Before = OpenDescriptors();
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_FALSE(TRegularFile::CanOpenForReading(Case.Path));
        EXPECT_THAT([&] { TTextFile File(Case.Path); }, ThrowsMessage<TFileError>(StrEq(Case.Message)));
        EXPECT_EQ(OpenDescriptors(), Before);
    }
}

// Read by a process that is not root, since permissions do not stop root.
TEST_F(TextFileTest, DeniedFileIsRefused)
{
    TTempDir Dir;
    const std::string Path = Dir.Write("hols2025.txt", "01/01\r\n");
    // Lets other users pass through the folder, so that the refusal comes from the file's own
    // permissions and not from the path to it.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    std::filesystem::permissions(Path, std::filesystem::perms::none);
    RunUnprivileged([&] {
        EXPECT_FALSE(TRegularFile::CanOpenForReading(Path));
        EXPECT_THAT([&] { TTextFile File(Path); }, ThrowsMessage<TFileError>(StrEq("File access denied")));
    });
}

} // namespace
