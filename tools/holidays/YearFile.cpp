#include "tools/holidays/YearFile.h"

#include "calendar/HolidayList.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/System.h"
#include "tools/holidays/ToolErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// The output folder must be a folder; Target names the first file meant to go into it.
void CheckFolder(const std::string& Folder, const std::string& Target)
{
    if (Folder.empty())
        throw THolidayToolError::Usage("the output folder is empty; give a FOLDER (. for the current one)");
    struct stat Info
    {
    };
    if (::stat(Folder.c_str(), &Info) != 0) {
        // The folder is the path of the file to write.
        const TFileError Error = errno == ENOENT ? TFileError::PathNotFound() : TFileError::FromErrno(errno);
        throw THolidayToolError::CannotWrite(Target, Error.what());
    }
    if (!S_ISDIR(Info.st_mode))
        throw THolidayToolError::CannotWrite(Target, Folder + " is a file, not a folder; give a folder to --output");
}

// An existing Target is kept without Force; one that is no file (a folder) is in the way either way.
void CheckTarget(const std::string& Target, bool Force)
{
    struct stat Info
    {
    };
    if (::lstat(Target.c_str(), &Info) != 0)
        return;
    if (S_ISDIR(Info.st_mode))
        throw THolidayToolError::CannotWrite(Target, "a folder has that name; rename or remove the folder");
    if (!S_ISREG(Info.st_mode) && !S_ISLNK(Info.st_mode))
        throw THolidayToolError::CannotWrite(Target, "something that is no file has that name; rename or remove it");
    if (!Force)
        throw THolidayToolError::AlreadyExists(Target);
}

// Writes Bytes to Target through a temporary file in the same folder, renamed into place; without
// Force an existing Target is kept (and the rename refuses to replace one that appears meanwhile).
void WriteWhole(const std::string& Folder, const std::string& Target, const std::string& Bytes, bool Force)
{
    std::string Temporary = JoinPath(Folder, ".hols-XXXXXX");
    const int Fd = ::mkstemp(Temporary.data());
    if (Fd < 0)
        throw THolidayToolError::CannotWrite(Target, std::strerror(errno));
    const auto Fail = [&](int Errno) {
        ::close(Fd);
        ::unlink(Temporary.c_str());
        throw THolidayToolError::CannotWrite(Target, std::strerror(Errno));
    };
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t Put = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (Put < 0 && errno == EINTR)
            continue;
        if (Put <= 0)
            Fail(Put < 0 ? errno : EIO);
        Done += static_cast<std::size_t>(Put);
    }
    // Readable by everyone as a file the user made; mkstemp leaves it to the owner alone.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    if (::fchmod(Fd, 0666 & ~Mask) != 0 || ::fsync(Fd) != 0)
        Fail(errno);
    if (::close(Fd) != 0) {
        const int Errno = errno;
        ::unlink(Temporary.c_str());
        throw THolidayToolError::CannotWrite(Target, std::strerror(Errno));
    }
    // A hard link fails when the name exists, so an existing file is never replaced without Force.
    const int Moved = Force ? ::rename(Temporary.c_str(), Target.c_str()) : ::link(Temporary.c_str(), Target.c_str());
    const int Errno = errno;
    if (Moved != 0 && !Force && Errno != EEXIST && ::access(Target.c_str(), F_OK) != 0) {
        // A file system without hard links: the name was free a moment ago.
        if (::rename(Temporary.c_str(), Target.c_str()) == 0)
            return;
    }
    ::unlink(Temporary.c_str());
    if (Moved != 0) {
        if (Errno == EEXIST)
            throw THolidayToolError::AlreadyExists(Target);
        throw THolidayToolError::CannotWrite(Target, std::strerror(Errno));
    }
}

// Which of Dates are written: all of them, or of more than the calendar reads the lowest groups first,
// each group by rank, then by date. Dates are in date order.
std::vector<bool> KeptOf(const std::vector<THolidayDate>& Dates)
{
    std::vector<std::size_t> Order(Dates.size());
    for (std::size_t Index = 0; Index < Order.size(); ++Index)
        Order[Index] = Index;
    std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) {
        return std::tie(Dates[A].Group, Dates[A].Rank) < std::tie(Dates[B].Group, Dates[B].Rank);
    });
    std::vector<bool> Kept(Dates.size(), false);
    for (std::size_t Index = 0; Index < Order.size() && Index < static_cast<std::size_t>(HolidayCapacity); ++Index)
        Kept[Order[Index]] = true;
    return Kept;
}

// "written are all 9 days off work and 11 of the 15 days of the kinds asked for (the days off work
// first, then the days of the kinds asked for; of the days of the kinds asked for, the earliest); " for
// dates of more than one group, or of one group whose dates are kept otherwise than the earliest
// first; else "".
std::string KeptByGroup(const std::vector<THolidayDate>& Dates, const std::vector<bool>& Kept,
                        const std::vector<TDateGroup>& Groups)
{
    std::map<int, std::pair<std::size_t, std::size_t>> Counts; // by group: kept, all
    for (std::size_t Index = 0; Index < Dates.size(); ++Index) {
        auto& [KeptCount, All] = Counts[Dates[Index].Group];
        KeptCount += Kept[Index] ? 1u : 0u;
        ++All;
    }
    const auto GroupOf = [&](int Group) {
        return Group >= 0 && static_cast<std::size_t>(Group) < Groups.size() ? Groups[static_cast<std::size_t>(Group)]
                                                                             : TDateGroup{"other dates"};
    };
    // The group that is written in part, whose choice the message tells.
    const auto Cut = std::find_if(Counts.begin(), Counts.end(), [](const auto& Each) {
        return Each.second.first > 0 && Each.second.first < Each.second.second;
    });
    const bool TellsChoice = Cut != Counts.end() && GroupOf(Cut->first).Kept != TDateGroup{}.Kept;
    if (Groups.empty() || (Counts.size() < 2 && !TellsChoice))
        return "";
    std::string Written;
    std::string Order;
    std::size_t Done = 0;
    for (const auto& [Group, Count] : Counts) {
        const auto [KeptCount, All] = Count;
        const std::string Share = KeptCount == All ? "all " + std::to_string(All)
                                  : KeptCount == 0 ? "none of the " + std::to_string(All)
                                                   : std::to_string(KeptCount) + " of the " + std::to_string(All);
        const bool Last = ++Done == Counts.size();
        Written += (Written.empty() ? "" : Last ? " and " : ", ") + Share + " " + GroupOf(Group).Name;
        if (Counts.size() > 1)
            Order += (Order.empty() ? "the "
                      : Last        ? ", then the "
                                    : ", the ") +
                     GroupOf(Group).Name + (Done == 1 ? " first" : "");
    }
    if (Cut != Counts.end())
        Order += (Order.empty() ? "" : "; of the " + GroupOf(Cut->first).Name + ", ") + GroupOf(Cut->first).Kept;
    return "written are " + Written + " (" + Order + "); ";
}

// Writes the file of one year and lists it; returns the number of dates written.
std::size_t WriteYear(int Year, const std::string& Target, const TYearFileRequest& Request,
                      const std::vector<THolidayDate>& Dates, std::ostream& Out, std::ostream& Err)
{
    const std::vector<bool> Kept = KeptOf(Dates);
    std::string Bytes;
    for (std::size_t Index = 0; Index < Dates.size(); ++Index)
        if (Kept[Index])
            Bytes += HolidayKey(Dates[Index].Day, Dates[Index].Month) + "\r\n";
    WriteWhole(Request.Folder, Target, Bytes, Request.Force);

    const std::size_t Written = static_cast<std::size_t>(std::count(Kept.begin(), Kept.end(), true));
    Out << "wrote " << Target << " with " << Written << (Written == 1 ? " date:" : " dates:") << "\n";
    for (std::size_t Index = 0; Index < Dates.size(); ++Index)
        if (Kept[Index])
            Out << HolidayKey(Dates[Index].Day, Dates[Index].Month) << "  " << Dates[Index].Summary << "\n";
    if (Dates.size() > Written) {
        const std::size_t Left = Dates.size() - Written;
        Err << "yearcalendar-holidays: " << Dates.size() << " dates fall in " << Year << ", but the calendar "
            << "reads only the first " << HolidayCapacity << " lines, one date a line; "
            << KeptByGroup(Dates, Kept, Request.Groups) << Left << (Left == 1 ? " date" : " dates") << " left out:\n";
        for (std::size_t Index = 0; Index < Dates.size(); ++Index)
            if (!Kept[Index])
                Err << HolidayKey(Dates[Index].Day, Dates[Index].Month) << "  " << Dates[Index].Summary << "\n";
    }
    return Written;
}

} // namespace

std::vector<int> YearsOf(const std::string& Text)
{
    const std::size_t Dots = Text.find("..");
    if (Dots == std::string::npos)
        return {StrToYear(Text)};
    const int First = StrToYear(Text.substr(0, Dots));
    const int Last = StrToYear(Text.substr(Dots + 2));
    if (Last < First)
        throw THolidayToolError::Usage("the range " + Text + " runs backwards; give the first year first, as " +
                                       std::to_string(Last) + ".." + std::to_string(First));
    std::vector<int> Years;
    for (int Year = First; Year <= Last; ++Year)
        Years.push_back(Year);
    return Years;
}

int WriteYearFiles(const std::vector<int>& Years, const TYearFileRequest& Request, const TDatesOfYear& DatesOf,
                   std::ostream& Out, std::ostream& Err)
{
    const auto TargetOf = [&](int Year) { return JoinPath(Request.Folder, "hols" + IntToStr(Year) + ".txt"); };
    try {
        CheckFolder(Request.Folder, TargetOf(Years.front()));
    } catch (const TCalendarError& Error) {
        Err << "yearcalendar-holidays: " << Error.what() << "\n";
        return 2;
    }
    std::vector<std::string> Summary;
    std::size_t Done = 0;
    int Status = 0;
    for (const int Year : Years) {
        const std::string Target = TargetOf(Year);
        try {
            CheckTarget(Target, Request.Force);
            const std::vector<THolidayDate> Dates = DatesOf(Year);
            const std::size_t Written = WriteYear(Year, Target, Request, Dates, Out, Err);
            Summary.push_back(std::to_string(Year) + ": wrote " + Target + ", " + std::to_string(Written) +
                              (Written == 1 ? " date" : " dates"));
            ++Done;
        } catch (const TCalendarError& Error) {
            Err << "yearcalendar-holidays: " << Error.what() << "\n";
            Summary.push_back(std::to_string(Year) + ": not written: " + Error.what());
            Status = 2;
        }
    }
    if (Years.size() > 1) {
        Out << Years.size() << " years, " << Done << " written:\n";
        for (const std::string& Line : Summary)
            Out << Line << "\n";
    }
    return Status;
}
