/*
 * Turns the arguments of the holiday command into one call of the code that does the work, and
 * gives back that call's exit status. RunHolidaysTool takes the first argument as the command and
 * hands the rest to a Run function; the two that write files share ParseWriting, which fills a
 * TWritingArgs that is then copied into a request. Help asked for goes to Out with status 0, while
 * a wrong command line goes through Usage to Err with status 2. The functions keep no state
 * between calls: everything travels in arguments, and the only shared data are the constant help
 * texts.
 */
#include "tools/holidays/HolidaysTool.h"

#include "tools/holidays/FromIcs.h"
#include "tools/holidays/FromRegion.h"
#include "tools/holidays/HolidayCheck.h"

#include <algorithm>
#include <ostream>

namespace {

// Printed on Out for a help request and on Err behind a problem, so it has to read well in both
// places. The statuses in its last line are a promise to scripts: change them together with the
// returns below.
const char* const MainHelp =
    "Usage: yearcalendar-holidays COMMAND ...\n"
    "Checks and makes the holiday files (hols<year>.txt) of the year calendar.\n"
    "\n"
    "Commands:\n"
    "  regions                        list the regions whose holidays the holiday library knows\n"
    "  from-region REGION YEAR [--output FOLDER] [--force] [--include KIND]\n"
    "                                 write hols<YEAR>.txt with the region's non-working days\n"
    "  from-ics FILE.ics YEAR [--output FOLDER] [--force]\n"
    "                                 write hols<YEAR>.txt from an iCalendar file\n"
    "  check FILE                     report, line by line, what a holiday file marks\n"
    "\n"
    "YEAR is a year (2027) or a range of years (2027..2030), one file a year.\n"
    "\n"
    "  -o FOLDER, --output FOLDER, --output=FOLDER\n"
    "                                 write into FOLDER, not the current folder (from-region, from-ics)\n"
    "  --force                        replace an existing hols<YEAR>.txt (from-region, from-ics)\n"
    "  -h, --help                     show this help (or COMMAND --help for a command's)\n"
    "  --version                      show the version\n"
    "\n"
    "Exit status: 0 done, 1 a holiday file with faults (check), 2 an error.\n";

const char* const CheckHelp =
    "Usage: yearcalendar-holidays check FILE\n"
    "Reads FILE as the calendar reads a holiday file and reports each line by its number: the date it\n"
    "marks, or why it marks nothing and how to write it. The calendar takes one date a line, day first,\n"
    "as DD/MM (01/05 is 1 May), exactly: no blanks, two digits each. Reading ends at the first empty\n"
    "line (or a byte 26); only the first 20 lines are read. A 29/02 is judged by the year in the file's\n"
    "name.\n"
    "\n"
    "Exit status: 0 every line read marks a date, 1 some line does not (or the file is empty or not\n"
    "plain text), 2 the file cannot be read.\n";

// Shared by the help of from-ics and from-region, whose options ParseWriting reads in common; an
// option added there for both belongs here too. As a plain pointer to a literal it is ready before
// the std::string texts below are built from it.
const char* const WritingOptions = "  -o FOLDER, --output FOLDER, --output=FOLDER\n"
                                   "                    write into FOLDER (default: the current folder)\n"
                                   "  --force           replace an existing hols<YEAR>.txt\n";

const char* const WritingRules =
    "Each file is written whole or not at all; a range of years ends with a summary of one line a year.\n"
    "Exit status: 0 every file written, 2 an error (that year's file not written).\n";

// The first piece is made a std::string because two character pointers cannot be joined with +;
// from there on each + appends to a string. The text is built at program start, before main.
const std::string FromIcsHelp =
    std::string("Usage: yearcalendar-holidays from-ics FILE.ics YEAR [--output FOLDER] [--force]\n"
                "Writes hols<YEAR>.txt from the events of an iCalendar file (as calendar programs export them)\n"
                "that fall in YEAR (1583 to 2582; a range FIRST..LAST writes one file a year): recurring events\n"
                "are expanded, all-day events give each of their days, a timed event the day it starts on in its\n"
                "own time zone. Each date once, in date order, CR LF line ends.\n"
                "\n") +
    WritingOptions +
    "\n"
    "Of more than 20 dates the first 20 are written (the calendar reads only the first 20 lines, one\n"
    "date a line) and the rest listed on standard error.\n" +
    std::string(WritingRules);

const std::string FromRegionHelp =
    std::string("Usage: yearcalendar-holidays from-region REGION YEAR [--output FOLDER] [--force] [--include KIND]\n"
                "Writes hols<YEAR>.txt with the days the holiday library marks as non-working days in REGION in\n"
                "YEAR (1 to 9999): its public holidays, and what else the library marks so (Bavaria's school\n"
                "holiday \"Buß- und Bettag (schulfrei)\", for one). Each date once, in date order, CR LF line\n"
                "ends. A range FIRST..LAST writes one file a year; its years after 9999 are named and not written.\n"
                "REGION is a code that `yearcalendar-holidays regions` lists (de_de, de-by_de), or a country's code\n"
                "alone (de, at) where the country has one national region; a code that names no region is refused\n"
                "with the nearest, a country's own regions first (gb: gb-eaw_en-gb, gb-nir_en-gb, gb-sct_en-gb).\n"
                "\n") +
    WritingOptions +
    "  --include KIND    add the region's days of KIND (religious, cultural, seasonal, ...), which are\n"
    "                    no days off; may be given more than once, or as KIND,KIND. A KIND must be one\n"
    "                    of the region's in some year asked for.\n"
    "\n"
    "Of more than 20 dates (the calendar reads only the first 20 lines, one date a line) the days off\n"
    "work are written first, then the earliest days of the kinds asked for; of more than 20 days off,\n"
    "those the region's data lists first (Thailand's begins with its main holidays). The file itself is\n"
    "in date order; the rest are listed on standard error.\n" +
    WritingRules;

const char* const RegionsHelp =
    "Usage: yearcalendar-holidays regions\n"
    "Lists the regions whose holidays the holiday library knows, one a line: the code to give\n"
    "to from-region, the region's name and the language of its holiday names; grouped by country,\n"
    "each country's national regions first, then its states or provinces, each group by code.\n";

// Matches the whole argument only, so "--help=x" or "-hv" is no help request.
bool IsHelp(const std::string& Arg)
{
    return Arg == "-h" || Arg == "--help";
}

// Returns the status as well as writing the message, so that a caller can report and leave in one
// return statement.
int Usage(std::ostream& Err, const std::string& Problem, const std::string& Help)
{
    Err << "yearcalendar-holidays: " << Problem << "\n\n" << Help;
    return 2;
}

// Help is looked for among all the arguments before they are counted, so "check a b --help" prints
// the help and returns 0. There are no other options here: a lone "--force" is taken as the name
// of the file.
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

// What ParseWriting gathers; the initial values are what holds when an option is not given.
struct TWritingArgs
{
    // In the order given, and not counted by ParseWriting: each caller asks for exactly two before
    // it reads [0] and [1].
    std::vector<std::string> Operands;
    // The last --output on the line wins.
    std::string Folder = ".";
    bool Force = false;
    // The kinds in the order given, repeats kept; stays empty for from-ics, which does not take
    // --include.
    std::vector<std::string> Include;
};

// The operands and the options of from-ics and from-region; false when the command is answered already
// (its help, or a wrong command line), with Status set.
bool ParseWriting(const std::vector<std::string>& Args, bool TakesInclude, const std::string& Help,
                  TWritingArgs& Parsed, int& Status, std::ostream& Out, std::ostream& Err)
{
    // Set by "--"; after it every argument is an operand, so a file named "-days.ics" can be
    // given.
    bool OptionsEnded = false;
    // Gets an option's value from either form: "--output=x" holds it in the same argument,
    // "--output x" in the next one. Index is the loop's own counter, by reference, so a value
    // taken from the next argument is not read again as an operand. That next argument is taken
    // whatever it looks like: "--output --force" names a folder "--force".
    const auto ValueOf = [&](std::size_t& Index, const std::string& Name, std::string& Value) {
        const std::string& Arg = Args[Index];
        if (Arg.rfind(Name + "=", 0) == 0) {
            Value = Arg.substr(Name.size() + 1);
            return true;
        }
        // False when the option is the last argument. Index is then past the end, so the caller
        // must return at once and not read Args[Index].
        if (++Index == Args.size())
            return false;
        Value = Args[Index];
        return true;
    };
    for (std::size_t Index = 0; Index < Args.size(); ++Index) {
        const std::string& Arg = Args[Index];
        std::string Value;
        // An empty argument and a lone "-" count as operands, not as options.
        if (OptionsEnded || Arg.empty() || Arg[0] != '-' || Arg == "-") {
            Parsed.Operands.push_back(Arg);
        } else if (Arg == "--") {
            OptionsEnded = true;
        } else if (IsHelp(Arg)) {
            // Arguments are judged from left to right, so what comes first decides: "--help
            // --bogus" prints the help with status 0, "--bogus --help" is an error with status 2.
            Out << Help;
            Status = 0;
            return false;
        } else if (Arg == "--force") {
            Parsed.Force = true;
        } else if (Arg == "--output" || Arg == "-o" || Arg.rfind("--output=", 0) == 0) {
            // The option as typed, so that the message says "-o needs a FOLDER" to someone who
            // wrote -o. ValueOf is still given "--output", as only the long form can carry its
            // value behind "=".
            const std::string Name = Arg;
            if (!ValueOf(Index, "--output", Value)) {
                Status = Usage(Err, Name + " needs a FOLDER", Help);
                return false;
            }
            // Reached by "--output=" and by an empty argument after the option.
            if (Value.empty()) {
                Status = Usage(Err, "--output needs a FOLDER, not an empty one (. is the current folder)", Help);
                return false;
            }
            Parsed.Folder = Value;
        } else if (TakesInclude && (Arg == "--include" || Arg.rfind("--include=", 0) == 0)) {
            if (!ValueOf(Index, "--include", Value) || Value.empty()) {
                Status = Usage(Err, "--include needs a KIND", Help);
                return false;
            }
            // Splits at the commas and drops empty pieces. "religious,,cultural" (19 characters)
            // gives commas at 9 and 10: the piece 0..8 is kept, the one at 10 is empty, and the
            // last runs from 11 to 19; From becomes 20 and the loop ends. The min turns "no comma
            // found" into the end of the text; without it npos + 1 would wrap to 0 and the loop
            // would start over for ever.
            for (std::size_t From = 0; From <= Value.size();) {
                const std::size_t Comma = std::min(Value.find(',', From), Value.size());
                if (Comma > From)
                    Parsed.Include.push_back(Value.substr(From, Comma - From));
                From = Comma + 1;
            }
        } else {
            // Also where --include ends up for from-ics, and joined forms such as "-oFOLDER" or
            // "--force=1".
            Status = Usage(Err, "unknown option " + Arg, Help);
            return false;
        }
    }
    return true;
}

int RunFromIcs(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err)
{
    TWritingArgs Parsed;
    int Status = 0;
    // False covers help as well as errors, so Status, not the false, tells the two apart.
    if (!ParseWriting(Args, false, FromIcsHelp, Parsed, Status, Out, Err))
        return Status;
    if (Parsed.Operands.size() != 2)
        return Usage(Err, "from-ics needs FILE.ics and YEAR", FromIcsHelp);
    TFromIcsRequest Request;
    Request.IcsPath = Parsed.Operands[0];
    // The year goes on as text, a range included; nothing here checks it.
    Request.YearText = Parsed.Operands[1];
    Request.Folder = Parsed.Folder;
    Request.Force = Parsed.Force;
    return ImportIcs(Request, Out, Err);
}

int RunFromRegion(const std::vector<std::string>& Args, const THolidayRegions* Regions, std::ostream& Out,
                  std::ostream& Err)
{
    TWritingArgs Parsed;
    int Status = 0;
    if (!ParseWriting(Args, true, FromRegionHelp, Parsed, Status, Out, Err))
        return Status;
    if (Parsed.Operands.size() != 2)
        return Usage(Err, "from-region needs REGION and YEAR", FromRegionHelp);
    // Tested only after the command line, so help and usage errors come out the same with or
    // without a library. It must stay ahead of the dereference in the call of ImportRegion.
    if (Regions == nullptr) {
        Err << "yearcalendar-holidays: this build has no holiday library; from-region is not available\n";
        return 2;
    }
    TFromRegionRequest Request;
    Request.Region = Parsed.Operands[0];
    Request.YearText = Parsed.Operands[1];
    Request.Folder = Parsed.Folder;
    Request.Force = Parsed.Force;
    Request.Include = Parsed.Include;
    return ImportRegion(*Regions, Request, Out, Err);
}

// Follows the same order as from-region: help, then the arguments, then whether there is a library
// at all.
int RunRegions(const std::vector<std::string>& Args, const THolidayRegions* Regions, std::ostream& Out,
               std::ostream& Err)
{
    for (const std::string& Arg : Args)
        if (IsHelp(Arg)) {
            Out << RegionsHelp;
            return 0;
        }
    if (!Args.empty())
        return Usage(Err, "regions takes no arguments", RegionsHelp);
    if (Regions == nullptr) {
        Err << "yearcalendar-holidays: this build has no holiday library; regions is not available\n";
        return 2;
    }
    return ListRegions(*Regions, Out);
}

} // namespace

int RunHolidaysTool(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
                    const THolidayRegions* Regions)
{
    if (Args.empty())
        return Usage(Err, "no command given", MainHelp);
    const std::string& Command = Args[0];
    // Needs the check for empty Args above, as begin() + 1 would otherwise step past the end.
    const std::vector<std::string> Rest(Args.begin() + 1, Args.end());
    // Only the first argument is looked at here; in "check --help" the request reaches RunCheck,
    // which prints its own help.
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
    if (Command == "from-region")
        return RunFromRegion(Rest, Regions, Out, Err);
    if (Command == "regions")
        return RunRegions(Rest, Regions, Out, Err);
    // Options put before the command end here too: "--force from-ics" is reported as the unknown
    // command "--force".
    return Usage(Err, "unknown command " + Command, MainHelp);
}
