#pragma once
// Loading the holiday list of a year from its file in the start folder, or from a file the user picks.

#include <cstdint>
#include <string>

// The folder the program was started in, captured once by start-up. Holiday files and kitten.bmp are
// looked for here; names are joined with the platform's separator.
inline std::string StartDir;

// StartDir + "/hols" + Year + ".txt".
std::string HolidayFileName(std::uint16_t Year);

// The year a chosen holiday file's name gives: the four characters before the first "." of the file's
// own name (not its folders); when fewer than four stand there, or the name has no ".", its first four
// characters. Throws TConvertError::NotAnInteger(those characters) when they are no whole number, and
// TConvertError::NotAValidYear(them) when the number lies outside 1..65535.
std::uint16_t YearFromHolidayFileName(const std::string& Path);

// Loads the holidays for CalYear, commit or nothing: on success CalYear (possibly taken from a chosen
// file's name) and the list are written together; on any failure both keep the values they had and
// the error propagates (TConvertError, TFileError). Cancel in the dialog gives the built-in dates.
// Reads StartDir; runs the platform's holiday dialog only when the year's own file cannot be opened. Reading stops at
// the end or at the first empty line; a file larger than 1 MiB is refused before any of it is read
// (TFileError::TooLargeForHolidays); of more than 20 lines the first 20 are used, and ShowNotice says
// so once, after the commit.
void LoadHolidays();

// The same for a candidate year that becomes CalYear only if the load succeeds (the Year command).
void LoadHolidaysFor(std::uint16_t Year);
