#include "tools/holidays/HolidaysTool.h"

#include "tools/holidays/FromIcs.h"
#include "tools/holidays/HolidayCheck.h"

#include <ostream>

namespace {

const char* const MainHelp = "Usage: yearcalendar-holidays COMMAND ...\n"
                             "Checks and makes the holiday files (hols<year>.txt) of the year calendar.\n"
                             "\n"
                             "Commands:\n"
                             "  check FILE                     report, line by line, what a holiday file marks\n"
                             "  from-ics FILE.ics YEAR [--output FOLDER] [--force]\n"
                             "                                 write hols<YEAR>.txt from an iCalendar file\n"
                             "\n"
                             "  -h, --help                     show this help (or COMMAND --help for a command's)\n"
                             "  --version                      show the version\n"
                             "\n"
                             "Exit status: 0 done, 1 a holiday file with faults (check), 2 an error.\n";

const char* const CheckHelp =
    "Usage: yearcalendar-holidays check FILE\n"
    "Reads FILE as the calendar reads a holiday file and reports each line by its number: the date it\n"
    "marks, or why it marks nothing and how to write it. The calendar takes one date a line, day first,\n"
    "as DD/MM (01/05 is 1 May), exactly: no blanks, two digits each. Reading ends at the first empty\n"
    "line (or a byte 26); only the first 20 lines are used. A 29/02 is judged by the year in the file's\n"
    "name.\n"
    "\n"
    "Exit status: 0 every line read marks a date, 1 some line does not (or the file is empty or not\n"
    "plain text), 2 the file cannot be read.\n";

const char* const FromIcsHelp =
    "Usage: yearcalendar-holidays from-ics FILE.ics YEAR [--output FOLDER] [--force]\n"
    "Writes hols<YEAR>.txt from the events of an iCalendar file (as calendar programs export them) that\n"
    "fall in YEAR (1 to 65535): recurring events are expanded, all-day events give each of their days, a\n"
    "timed event the day it starts on in its own time zone. Each date once, in date order, CR LF line\n"
    "ends. Of more than 20 dates the first 20 are written and the rest listed on standard error.\n"
    "\n"
    "  --output FOLDER   write into FOLDER (default: the current folder)\n"
    "  --force           replace an existing hols<YEAR>.txt\n"
    "\n"
    "The file is written whole or not at all. Exit status: 0 written, 2 an error (nothing written).\n";

bool IsHelp(const std::string& Arg)
{
    return Arg == "-h" || Arg == "--help";
}

int Usage(std::ostream& Err, const std::string& Problem, const char* Help)
{
    Err << "yearcalendar-holidays: " << Problem << "\n\n" << Help;
    return 2;
}

int RunCheck(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err)
{
    for (const std::string& Arg : Args)
        if (IsHelp(Arg)) {
            Out << CheckHelp;
            return 0;
        }
    if (Args.size() != 1)
        return Usage(Err, Args.empty() ? "check needs a FILE" : "check takes one FILE", CheckHelp);
    return CheckHolidayFile(Args[0], Out, Err);
}

int RunFromIcs(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err)
{
    TFromIcsRequest Request;
    std::vector<std::string> Operands;
    bool OptionsEnded = false;
    for (std::size_t Index = 0; Index < Args.size(); ++Index) {
        const std::string& Arg = Args[Index];
        if (OptionsEnded || Arg.empty() || Arg[0] != '-' || Arg == "-") {
            Operands.push_back(Arg);
        } else if (Arg == "--") {
            OptionsEnded = true;
        } else if (IsHelp(Arg)) {
            Out << FromIcsHelp;
            return 0;
        } else if (Arg == "--force") {
            Request.Force = true;
        } else if (Arg == "--output" || Arg == "-o") {
            if (++Index == Args.size())
                return Usage(Err, Arg + " needs a FOLDER", FromIcsHelp);
            Request.Folder = Args[Index];
        } else if (Arg.rfind("--output=", 0) == 0) {
            Request.Folder = Arg.substr(9);
        } else {
            return Usage(Err, "unknown option " + Arg, FromIcsHelp);
        }
    }
    if (Operands.size() != 2)
        return Usage(Err, "from-ics needs FILE.ics and YEAR", FromIcsHelp);
    Request.IcsPath = Operands[0];
    Request.YearText = Operands[1];
    return ImportIcs(Request, Out, Err);
}

} // namespace

int RunHolidaysTool(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err)
{
    if (Args.empty())
        return Usage(Err, "no command given", MainHelp);
    const std::string& Command = Args[0];
    const std::vector<std::string> Rest(Args.begin() + 1, Args.end());
    if (IsHelp(Command)) {
        Out << MainHelp;
        return 0;
    }
    if (Command == "--version") {
        Out << "yearcalendar-holidays " << CALENDAR_VERSION << "\n";
        return 0;
    }
    if (Command == "check")
        return RunCheck(Rest, Out, Err);
    if (Command == "from-ics")
        return RunFromIcs(Rest, Out, Err);
    return Usage(Err, "unknown command " + Command, MainHelp);
}
