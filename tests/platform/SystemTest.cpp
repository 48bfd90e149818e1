/*
 * Checks how paths are split into folder and last part and joined again, on plain strings with "/"
 * as the separator.
 */
#include "platform/System.h"
#include "tests/support/CalendarTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SystemTest : public TCalendarTest
{
};

TEST_F(SystemTest, APathSplitsAtItsLastSeparator)
{
    // Without a separator the folder is ".", and directly under the root it stays "/". A trailing
    // separator leaves the last part empty.
    const struct
    {
        const char* Path;
        const char* Last;
        const char* Folder;
    } Cases[] = {
        {"/home/a/hols2027.txt", "hols2027.txt", "/home/a"},
        {"hols2027.txt", "hols2027.txt", "."},
        {"/kitten.bmp", "kitten.bmp", "/"},
        {"pictures/kitten.bmp", "kitten.bmp", "pictures"},
        {"/home/a/", "", "/home/a"},
        {"/home/a.b/2031", "2031", "/home/a.b"},
        {"", "", "."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        EXPECT_EQ(LastPathPart(Case.Path), Case.Last);
        EXPECT_EQ(FolderOf(Case.Path), Case.Folder);
    }
}

TEST_F(SystemTest, JoiningAddsOneSeparatorWhereNoneIs)
{
    EXPECT_EQ(JoinPath("/home/a", "hols2027.txt"), "/home/a/hols2027.txt");
    EXPECT_EQ(JoinPath("/", "hols2027.txt"), "/hols2027.txt");
    // An empty folder adds no separator, which would turn a relative name into one under the root.
    EXPECT_EQ(JoinPath("", "hols2027.txt"), "hols2027.txt");
}

} // namespace
