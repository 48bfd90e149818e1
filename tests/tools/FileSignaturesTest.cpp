#include "tools/holidays/FileSignatures.h"

#include "tests/support/CalendarTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

class FileSignatures : public TCalendarTest
{
};

// The first line of each kind of file as it begins, up to its first line end (LF, or CR LF).
TEST_F(FileSignatures, PicturesDocumentsAndArchivesAreToldByTheirFirstBytes)
{
    const struct
    {
        const char* Name;
        std::string FirstLine;
        const char* Kind; // empty: none
    } Cases[] = {
        {"PNG", "\x89PNG", "a PNG picture"},
        {"JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, "a JPEG picture"},
        {"GIF of 1987", "GIF87a\x01\0\x01\0"s, "a GIF picture"},
        {"GIF of 1989", "GIF89a\x01\0\x01\0"s, "a GIF picture"},
        {"BMP", "BM\x3E\0\0\0\0\0\0\0\x3E\0\0\0"s, "a BMP picture"},
        {"PDF", "%PDF-1.7", "a PDF document"},
        {"ZIP or word-processor document", "PK\x03\x04\x14\0\x06\0"s, "a ZIP archive or a word-processor document"},
        // Text that begins as a signature does.
        {"a line beginning with BM", "BMW 25/12", ""},
        {"a tab after BM", "BM\t25/12", ""},
        {"GIF8 without its version", "GIF8", ""},
        {"a date", "25/12", ""},
        {"an iCalendar file", "BEGIN:VCALENDAR", ""},
        {"nothing", "", ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::optional<std::string> Kind = NonTextKind(Case.FirstLine);
        if (*Case.Kind == '\0')
            EXPECT_FALSE(Kind.has_value()) << *Kind;
        else
            EXPECT_EQ(Kind, std::optional<std::string>(Case.Kind));
    }
}

} // namespace
