#include "tools/holidays/FromIcs.h"

#include "calendar/HolidayList.h"
#include "drawing/CalendarText.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "tools/holidays/IcsDates.h"
#include "tools/holidays/ToolErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The whole of a file, with the calendar's wording of why it cannot be read.
std::string ReadWholeFile(const std::string& Path)
{
    struct stat Info
    {
    };
    if (::stat(Path.c_str(), &Info) != 0)
        throw TFileError::FromErrno(errno);
    if (S_ISDIR(Info.st_mode))
        throw TFileError::IsAFolder();
    if (!S_ISREG(Info.st_mode))
        throw TFileError::NotARegularFile();
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        throw TFileError::FromErrno(errno);
    std::string Text;
    char Buffer[64 * 1024];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got > 0) {
            Text.append(Buffer, static_cast<std::size_t>(Got));
        } else if (Got == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(Fd);
            throw TFileError::ReadFailed();
        }
    }
    ::close(Fd);
    return Text;
}

int YearOf(const std::string& Text)
{
    const std::int32_t Year = StrToInt(Text);
    if (Year < 1 || Year > 65535)
        throw TConvertError::NotAValidYear(Text);
    return Year;
}

std::string Joined(const std::string& Folder, const std::string& Name)
{
    return Folder.empty() || Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// Writes Bytes to Target through a temporary file in the same folder, renamed into place; without
// Force an existing Target is kept (and the rename refuses to replace one that appears meanwhile).
void WriteWhole(const std::string& Folder, const std::string& Target, const std::string& Bytes, bool Force)
{
    std::string Temporary = Joined(Folder, ".hols-XXXXXX");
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

} // namespace

int ImportIcs(const TFromIcsRequest& Request, std::ostream& Out, std::ostream& Err)
{
    try {
        const int Year = YearOf(Request.YearText);
        const std::string Target = Joined(Request.Folder, "hols" + IntToStr(Year) + ".txt");
        struct stat Info
        {
        };
        if (::stat(Request.Folder.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
            throw THolidayToolError::CannotWrite(Target, TFileError::PathNotFound().what());
        if (!Request.Force && ::lstat(Target.c_str(), &Info) == 0)
            throw THolidayToolError::AlreadyExists(Target);

        std::string Text;
        try {
            Text = ReadWholeFile(Request.IcsPath);
        } catch (const TFileError& Error) {
            // The file errors are the calendar's own texts, which name no file.
            Err << "yearcalendar-holidays: " << Request.IcsPath << ": " << Error.what() << "\n";
            return 2;
        }
        std::vector<std::string> Unfollowed;
        const std::vector<TIcsDate> Dates =
            IcsDatesInYear(Text, Request.IcsPath, Year, DefaultRepeatLimit, &Unfollowed);
        for (const std::string& Summary : Unfollowed)
            Err << "yearcalendar-holidays: the event \"" << Summary << "\" repeats hourly or more often; only its "
                << "first time and its extra dates are taken\n";
        if (Dates.empty())
            throw THolidayToolError::NoDatesInYear(Request.IcsPath, Year);

        std::string Bytes;
        const std::size_t Kept = std::min(Dates.size(), static_cast<std::size_t>(HolidayCapacity));
        for (std::size_t Index = 0; Index < Kept; ++Index)
            Bytes += HolidayKey(Dates[Index].Day, Dates[Index].Month) + "\r\n";
        WriteWhole(Request.Folder, Target, Bytes, Request.Force);

        Out << "wrote " << Target << " with " << Kept << (Kept == 1 ? " date:" : " dates:") << "\n";
        for (std::size_t Index = 0; Index < Kept; ++Index)
            Out << HolidayKey(Dates[Index].Day, Dates[Index].Month) << "  " << Dates[Index].Summary << "\n";
        if (Dates.size() > Kept) {
            const std::size_t Left = Dates.size() - Kept;
            Err << "yearcalendar-holidays: " << Dates.size() << " dates fall in " << Year << ", but the calendar "
                << "reads only the first " << HolidayCapacity << "; " << Left << (Left == 1 ? " date" : " dates")
                << " left out:\n";
            for (std::size_t Index = Kept; Index < Dates.size(); ++Index)
                Err << HolidayKey(Dates[Index].Day, Dates[Index].Month) << "  " << Dates[Index].Summary << "\n";
        }
        return 0;
    } catch (const TPlatformError& Error) {
        Err << "yearcalendar-holidays: " << Error.what() << "\n";
        return 2;
    }
}
