#include "tools/holidays/IcsParser.h"

#include "tests/support/CalendarTest.h"
#include "tools/holidays/IcsDates.h"
#include "tools/holidays/ToolErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

std::string Repeated(const std::string& Line, int Count)
{
    std::string Text;
    for (int Index = 0; Index < Count; ++Index)
        Text += Line;
    return Text;
}

const std::string Head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
const std::string MayDay = "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270501\r\nSUMMARY:May Day\r\nEND:VEVENT\r\n";

class IcsParser : public TCalendarTest
{
};

// Each END line closes the component begun last: one BEGIN too many leaves the calendar open at the end
// of the file, which is then closed there, its events read.
TEST_F(IcsParser, WhatTheFileLeavesOpenIsClosedAtItsEnd)
{
    const struct
    {
        const char* Name;
        std::string Text;
        std::size_t Unclosed;
        const char* Note; // empty: none
    } Cases[] = {
        {"ten thousand nested components without their END lines",
         Head + MayDay + Repeated("BEGIN:X-PART\r\n", 10000) + "END:VCALENDAR\r\n", 10000,
         "the file ends inside 10000 components that no END line closes (an END line closes the component begun "
         "last, whatever it names); what the file holds is read"},
        {"a file cut off inside its event", Head + MayDay.substr(0, MayDay.find("END:")), 2,
         "the file ends inside 2 components that no END line closes (an END line closes the component begun last, "
         "whatever it names); what the file holds is read"},
        {"a file cut off before its END:VCALENDAR", Head + MayDay, 1,
         "the file ends inside a component that no END line closes (an END line closes the component begun last, "
         "whatever it names); what the file holds is read"},
        {"a whole file", Head + MayDay + "END:VCALENDAR\r\n", 0, ""},
        {"a whole file with a byte-order mark", "\xEF\xBB\xBF" + Head + MayDay + "END:VCALENDAR\r\n", 0, ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TParsedIcs Parsed = ParseIcs(Case.Text);
        EXPECT_EQ(Parsed.Unclosed, Case.Unclosed);
        const TIcsCalendar Calendar(Case.Text, "x.ics");
        const std::vector<TIcsDate> Dates = Calendar.DatesInYear(2027);
        ASSERT_EQ(Dates.size(), 1u);
        EXPECT_EQ(Dates[0].Day, 1);
        EXPECT_EQ(Dates[0].Month, 5);
        EXPECT_EQ(Dates[0].Summary, "May Day");
        if (*Case.Note == '\0')
            EXPECT_THAT(Calendar.Notes(), IsEmpty());
        else
            EXPECT_THAT(Calendar.Notes(), ElementsAre(Case.Note));
    }
}

// Lines ended by CR alone are lines too, a long one given to the parser in parts.
TEST_F(IcsParser, LinesEndedByCrAloneAreRead)
{
    const std::string Long(300, 'y');
    std::string Text = Head + MayDay + "END:VCALENDAR\r\n";
    Text.replace(Text.find("May Day"), 7, Long);
    std::string Cr;
    for (const char C : Text)
        if (C != '\n')
            Cr += C;
    const TIcsCalendar Calendar(Cr, "x.ics");
    const std::vector<TIcsDate> Dates = Calendar.DatesInYear(2027);
    ASSERT_EQ(Dates.size(), 1u);
    EXPECT_EQ(Dates[0].Summary, Long);
    EXPECT_THAT(Calendar.Notes(), IsEmpty());
}

// Components nested in one another as deep as the line limit allows, and closed: freed without
// overflowing the stack.
TEST_F(IcsParser, ComponentsNestedDeepAreRead)
{
    const std::string Text =
        Head + MayDay + Repeated("BEGIN:X-PART\r\n", 240000) + Repeated("END:X-PART\r\n", 240000) + "END:VCALENDAR\r\n";
    const TIcsCalendar Calendar(Text, "x.ics");
    EXPECT_EQ(Calendar.DatesInYear(2027).size(), 1u);
}

// Without a VCALENDAR the file is none, whatever it leaves open.
TEST_F(IcsParser, AnOpenEventWithoutACalendarIsNoCalendar)
{
    EXPECT_THAT([] { TIcsCalendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270501\r\n", "x.ics"); },
                ThrowsMessage<THolidayToolError>(
                    StrEq("x.ics is no iCalendar file (it holds no BEGIN:VCALENDAR ... END:VCALENDAR)")));
}

} // namespace
