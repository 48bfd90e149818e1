#pragma once
// Today's date and the process's working directory, as seams: set at start-up, replaced in tests.

#include <functional>
#include <string>

// The year of today's local date. Default: the system clock in the local time zone.
inline std::function<int()> TodayYear;
// The process's current working directory, a full path without a closing separator (but "/").
inline std::function<std::string()> CurrentDirectory;

int CurrentYear();              // TodayYear, or the system clock when it is not set
std::string WorkingDirectory(); // CurrentDirectory, or the process's when it is not set

// The platform's path separator, used to join file names to StartDir.
inline constexpr char PathDelim = '/';
