#include "platform/qt/QtPageFile.h"

#include "platform/Errors.h"
#include "platform/System.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemReason(int Error)
{
    return std::strerror(Error);
}

// The end of a PDF as Qt's engine writes it: "startxref", the offset of the cross-reference table, and
// "%%EOF". 1 KiB holds that trailer with room to spare.
constexpr std::size_t TailSize = 1024;

bool EndsWhole(int Fd, off_t Size)
{
    const off_t TailStart = Size > static_cast<off_t>(TailSize) ? Size - static_cast<off_t>(TailSize) : 0;
    std::array<char, TailSize> Tail{};
    const auto Length = static_cast<std::size_t>(Size - TailStart);
    if (Length == 0 || pread(Fd, Tail.data(), Length, TailStart) != static_cast<ssize_t>(Length))
        return false;
    std::string_view Text(Tail.data(), Length);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r'))
        Text.remove_suffix(1);
    if (!Text.ends_with("%%EOF"))
        return false;
    const std::size_t Start = Text.rfind("startxref");
    if (Start == std::string_view::npos)
        return false;
    const char* First = Text.data() + Start + std::string_view("startxref").size();
    const char* Last = Text.data() + Text.size();
    while (First < Last && (*First == '\n' || *First == '\r' || *First == ' '))
        ++First;
    long long Offset = 0;
    const auto [End, Error] = std::from_chars(First, Last, Offset);
    if (Error != std::errc() || End == First || Offset <= 0 || Offset + 4 > Size)
        return false;
    char Xref[4];
    return pread(Fd, Xref, 4, static_cast<off_t>(Offset)) == 4 && std::string_view(Xref, 4) == "xref";
}

} // namespace

TUniqueFd& TUniqueFd::operator=(TUniqueFd&& Other) noexcept
{
    if (this != &Other) {
        if (Fd >= 0)
            ::close(Fd);
        Fd = Other.Release();
    }
    return *this;
}

TUniqueFd::~TUniqueFd()
{
    if (Fd >= 0)
        ::close(Fd);
}

int TUniqueFd::Release()
{
    const int Was = Fd;
    Fd = -1;
    return Was;
}

TQtPageFile::TQtPageFile()
{
    const char* Env = std::getenv("TMPDIR");
    const std::string Folder = Env && *Env ? Env : "/tmp";
    // Qt's own temporary folder would be "" for a folder that does not exist, and the page would land
    // in the root folder.
    struct stat Status
    {
    };
    if (::stat(Folder.c_str(), &Status) != 0)
        throw TPrinterError::PageNotFinished(SystemReason(errno));
    if (!S_ISDIR(Status.st_mode))
        throw TPrinterError::PageNotFinished(SystemReason(ENOTDIR));
    std::string Template = Folder + "/calendar-page-XXXXXX";
    const int Fd = ::mkostemp(Template.data(), O_CLOEXEC);
    if (Fd < 0)
        throw TPrinterError::PageNotFinished(SystemReason(errno));
    File = TUniqueFd(Fd);
    Path = Template;
    OnDisk = Template;
    // The engine opens the file anew by this name; through /proc it is the same file without a name.
    const std::string ByDescriptor = "/proc/self/fd/" + std::to_string(Fd);
    if (::access(ByDescriptor.c_str(), W_OK) == 0 && ::unlink(Path.c_str()) == 0) {
        OnDisk.clear();
        EnginePath = QString::fromStdString(ByDescriptor);
    } else {
        EnginePath = QString::fromStdString(Path);
    }
}

TQtPageFile::~TQtPageFile()
{
    if (!OnDisk.empty())
        ::unlink(OnDisk.c_str());
}

std::string TQtPageFile::Name() const
{
    return LastPathPart(Path);
}

void TQtPageFile::CheckWhole()
{
    struct stat Status
    {
    };
    if (::fstat(File.Get(), &Status) != 0)
        throw TPrinterError::PageNotFinished(SystemReason(errno));
    if (EndsWhole(File.Get(), Status.st_size))
        return;
    // The engine does not say why a write failed; one more byte at the end meets the same cause (a full
    // disk, a limit on the file's size), and is taken back.
    int Cause = 0;
    if (::pwrite(File.Get(), "\n", 1, Status.st_size) != 1)
        Cause = errno;
    if (::ftruncate(File.Get(), Status.st_size) != 0 && Cause == 0)
        Cause = errno;
    throw TPrinterError::PageNotFinished(Cause == 0 ? std::string() : SystemReason(Cause));
}

TUniqueFd TQtPageFile::Release()
{
    ::lseek(File.Get(), 0, SEEK_SET);
    return std::move(File);
}
