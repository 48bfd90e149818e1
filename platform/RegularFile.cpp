/*
 * Opens regular files and reads them through one descriptor that the object owns. OpenRegular
 * either returns an open descriptor or throws, so a constructed object holds a valid one and the
 * destructor closes it without a test. Read and ReadToEnd move the descriptor's own position,
 * which ReadAt neither uses nor changes.
 */
#include "platform/RegularFile.h"

#include "platform/Errors.h"
#include "platform/System.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const std::string& Path)
{
    struct stat Info
    {
    };
    return ::stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

// The error for a failed stat() or open() of Path. ENOENT alone does not tell a missing file from a
// missing folder on the way, so the folder is looked at.
TFileError OpenError(int Errno, const std::string& Path)
{
    // For /home/a/x/b.txt a missing folder x gives PathNotFound; with x in place the answer is
    // FileNotFound.
    if (Errno == ENOENT && !IsFolder(FolderOf(Path)))
        return TFileError::PathNotFound();
    return TFileError::FromErrno(Errno);
}

TFileError KindError(mode_t Mode)
{
    return S_ISDIR(Mode) ? TFileError::IsAFolder() : TFileError::NotARegularFile();
}

int OpenRegular(const std::string& Path)
{
    struct stat Info
    {
    };
    if (::stat(Path.c_str(), &Info) != 0)
        throw OpenError(errno, Path);
    if (!S_ISREG(Info.st_mode))
        throw KindError(Info.st_mode);

    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY stops a terminal
    // swapped in under the name from becoming the controlling one.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0)
        throw OpenError(errno, Path);
    // Looks at what was opened, not at the name again, so a swap since the first look is noticed.
    if (::fstat(Fd, &Info) != 0) {
        // Saved first, because close() may change errno.
        const int Errno = errno;
        ::close(Fd);
        throw TFileError::FromErrno(Errno);
    }
    if (!S_ISREG(Info.st_mode)) {
        ::close(Fd);
        throw KindError(Info.st_mode);
    }
    // A regular file never blocks; reads go back to the plain mode.
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags >= 0)
        ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
    return Fd;
}

} // namespace

TRegularFile::TRegularFile(const std::string& Path) : Descriptor(OpenRegular(Path)) {}

TRegularFile::~TRegularFile()
{
    ::close(Descriptor);
}

bool TRegularFile::CanOpenForReading(const std::string& Path)
{
    try {
        // The probe's destructor closes the file as the block is left.
        const TRegularFile Probe(Path);
        return true;
    } catch (const TFileError&) {
        return false;
    }
}

std::optional<std::uint64_t> TRegularFile::Size() const
{
    struct stat Info
    {
    };
    if (::fstat(Descriptor, &Info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(Info.st_size);
}

std::size_t TRegularFile::Read(char* Target, std::size_t Count)
{
    for (;;) {
        // May return fewer bytes than asked for before the end; only 0 means the end. A read
        // interrupted by a signal is tried again.
        const ssize_t Got = ::read(Descriptor, Target, Count);
        if (Got >= 0)
            return static_cast<std::size_t>(Got);
        if (errno != EINTR)
            throw TFileError::ReadFailed();
    }
}

std::size_t TRegularFile::ReadAt(std::uint64_t Offset, char* Target, std::size_t Count)
{
    std::size_t Done = 0;
    while (Done < Count) {
        // Asks for what is still missing: with Count 100 and 60 bytes read, the next call wants 40
        // at Offset + 60.
        const ssize_t Got = ::pread(Descriptor, Target + Done, Count - Done, static_cast<off_t>(Offset + Done));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            throw TFileError::ReadFailed();
        if (Got == 0)
            break;
        Done += static_cast<std::size_t>(Got);
    }
    return Done;
}

std::string TRegularFile::ReadToEnd()
{
    std::string Text;
    char Buffer[64 * 1024];
    while (const std::size_t Got = Read(Buffer, sizeof Buffer))
        Text.append(Buffer, Got);
    return Text;
}
