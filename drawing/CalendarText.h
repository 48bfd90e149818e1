#pragma once
// The calendar's lines of text: quarter headers, the weekday header, day cells and the week rows
// composed from a calendar's grid, with the sixth week folded into the first row.

#include "calendar/Calendar.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Index 0..3 by quarter; each exactly 84 characters.
extern const char* const MonthTitles[4];
// "Sun Mon Tue Wed Thu Fri Sat", 27 characters.
extern const char* const DayNames;

// DayNames, two spaces, DayNames, two spaces, DayNames: 85 characters.
std::string WeekdayHeaderLine();

// N's decimal text behind one space when N > 9, behind two spaces otherwise.
std::string DayText(std::int32_t N);

// The four characters of a day's cell in a week row, DayText(Day) and one space, for Day 1..31: read from
// a table made at compile time, so composing a row formats no number.
std::string_view DayCellText(std::int32_t Day);

// N's decimal text behind as many Fill characters as Width exceeds its length; never cut.
std::string PadNumber(std::int32_t N, std::uint8_t Width, char Fill);

// Called for each holiday cell the moment the composition meets it, with the plain run that stands in
// front of it (possibly empty) and the cell's day. The cell's text is DayCellText(Day).
using THolidayCellHandler = std::function<void(const std::string& PlainRun, std::uint8_t Day)>;

// Composes week row WeekRow (1..5) of quarter Quarter (0..3) of Calendar from its grid and holidays,
// handing each holiday cell to OnHoliday as it is met, and returns the row's last plain run (never
// empty). Joined in order, the runs give the row's 87 characters.
std::string ComposeWeekRow(const TCalendar& Calendar, int Quarter, int WeekRow, const THolidayCellHandler& OnHoliday);

// The whole text of a week row (its runs joined).
std::string WeekRowText(const TCalendar& Calendar, int Quarter, int WeekRow);

// "Calendar for " and the year in decimal: the title the calendar is drawn under.
std::string CalendarTitle(const TCalendar& Calendar);

// The calendar as a text to be read aloud, in the order a reader goes through it: one line
// for each month, January first, naming the month and then each of its days in order with its weekday,
// a holiday followed by " (holiday)": "January: Friday 1 (holiday), Saturday 2, ..., Sunday 31." The
// lines are joined by "\n".
std::string CalendarDescription(const TCalendar& Calendar);
