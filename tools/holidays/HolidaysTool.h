#pragma once
// The yearcalendar-holidays command: its command line, its help and its subcommands.

#include <iosfwd>
#include <string>
#include <vector>

class THolidayRegions;

// Runs the command with Args (without the program's own name), writing to Out and Err, with the
// regions of a holiday library for regions and from-region (without them those commands fail). Returns
// the exit status: 0 done, 1 a holiday file with faults, 2 an error (a wrong command line included).
int RunHolidaysTool(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
                    const THolidayRegions* Regions = nullptr);
