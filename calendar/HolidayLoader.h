#pragma once
// Loading the holiday list of a year from its file in the start folder, or from a file the user picks.

#include "calendar/HolidayList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TOpenDialog;

// JoinPath(StartDir, "hols" + Year + ".txt").
std::string HolidayFileName(const std::string& StartDir, std::uint16_t Year);

// The year a chosen holiday file's name gives: the four characters before the first "." of the file's
// own name (not its folders); when fewer than four stand there, or the name has no ".", its first four
// characters. Throws TConvertError::NotAnInteger(those characters) when they are no whole number, and
// TConvertError::NotAValidYear(them) when the number lies outside 1..65535.
std::uint16_t YearFromHolidayFileName(const std::string& Path);

// What the user is asked when a year's own holiday file cannot be opened: a file dialog with this title,
// filter and initial folder.
struct THolidayFileQuestion
{
    std::string Title;
    std::string Filter;
    std::string InitialDir;
};

// Puts Question to the user; gives the path of the file chosen, or nothing when the user cancelled.
using THolidayFileChooser = std::function<std::optional<std::string>(const THolidayFileQuestion& Question)>;

// The chooser that puts the question in Dialog: sets its title, filter and initial folder and runs it.
// Dialog must outlive the chooser.
THolidayFileChooser ChooserOf(TOpenDialog& Dialog);

// What loading gave: the year (the one asked for, or the one a chosen file's name gives) with its
// holidays and the notice to show once they are in use (empty for none); or, when Failure is not empty,
// only the message of why nothing was loaded.
struct THolidayLoad
{
    std::string Failure;
    std::uint16_t Year = 0;
    THolidayList Holidays;
    std::string Notice;

    bool Loaded() const { return Failure.empty(); }
};

// Loads the holidays of Year from HolidayFileName(StartDir, Year). When that file cannot be opened (the
// platform's probe), ChooseFile is asked for another, titled "hols<Year>.txt not found"; the chosen
// file's name then gives the year, and cancelling gives the built-in dates (DefaultHolidays). Reading
// stops at the end or at the first empty line; a file larger than 1 MiB is refused before any of it is
// read; of more than 20 lines the first 20 are used and the notice says so. Opens files through the
// platform and writes nothing outside its result. A failure of the year in a chosen name
// (TConvertError) or of the file (TFileError) is returned as Failure with its message.
THolidayLoad LoadHolidays(const std::string& StartDir, std::uint16_t Year, const THolidayFileChooser& ChooseFile);
