#pragma once
// The check of a holiday file: the file read as the calendar reads it, every line judged by the
// calendar's own holiday keys for the year the file's name gives.

#include <iosfwd>
#include <string>

// Reads Path with the calendar's line reader and line rules and writes one report line per line of the
// file to Out, then a summary line. Returns 0 when the file has lines and every line read marks a date
// once; 1 when a line marks nothing, repeats one, is not used or not read, text follows a byte 26, or
// the file is empty or no plain text; 2 when the file cannot be read, and then the file error ("File
// not found", ...) goes to Err behind the path. The keys are those of every day of the year the file's
// name gives (of 2024, a leap year, when it gives none).
int CheckHolidayFile(const std::string& Path, std::ostream& Out, std::ostream& Err);
