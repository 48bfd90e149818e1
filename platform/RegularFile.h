#pragma once
// Opening a file for reading, the one way every reader of the program opens one: only a regular file is
// opened, and why one cannot be is worded by cause (TFileError).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class TRegularFile
{
public:
    // Opens Path for reading. Its kind is looked at before it is opened, so a folder, a FIFO, a device or a
    // socket is never opened at all; a name swapped for one of them in between is opened without waiting
    // (a FIFO without a writer would block) and refused once what was opened is seen. Throws TFileError:
    // FileNotFound, PathNotFound (a folder on the way is missing), AccessDenied, IsAFolder,
    // NotARegularFile, or the system's own text for a rarer cause. Nothing stays open after a throw.
    explicit TRegularFile(const std::string& Path);
    ~TRegularFile();
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    // True when Path names a regular file that can be opened for reading (it is closed again at once).
    static bool CanOpenForReading(const std::string& Path);

    // The size in bytes of the file that is open, told by the file system without reading it; nothing
    // when it cannot tell.
    std::optional<std::uint64_t> Size() const;

    // Reads at most Count bytes into Target from where the last read ended; 0 at the end of the file.
    // Throws TFileError::ReadFailed when the read fails.
    std::size_t Read(char* Target, std::size_t Count);
    // Reads at most Count bytes into Target from Offset, leaving the place of Read alone; fewer only at
    // the end of the file. Throws TFileError::ReadFailed when a read fails.
    std::size_t ReadAt(std::uint64_t Offset, char* Target, std::size_t Count);
    // Everything from where the last read ended to the end. Throws TFileError::ReadFailed.
    std::string ReadToEnd();

private:
    int Descriptor;
};
