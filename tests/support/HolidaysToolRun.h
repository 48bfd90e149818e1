#pragma once
// One run of the holiday-file command as a test makes it: the command line, and what came of it.

#include "tools/holidays/HolidaysTool.h"

#include <sstream>
#include <string>
#include <vector>

struct TToolRun
{
    int Status;
    std::string Out;
    std::string Err;
};

// Runs the command with Args (the words after the program's name) over Regions, as main does, and
// returns its exit status with what it wrote to standard output and to standard error.
inline TToolRun RunTool(const std::vector<std::string>& Args, const THolidayRegions* Regions = nullptr)
{
    std::ostringstream Out;
    std::ostringstream Err;
    const int Status = RunHolidaysTool(Args, Out, Err, Regions);
    return {Status, Out.str(), Err.str()};
}
