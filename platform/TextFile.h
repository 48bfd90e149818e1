#pragma once
// Text files read line by line, with the platform's line rules:
// - a line ends at CR LF, at a CR alone or at an LF alone, each one break;
// - the file ends at its physical end or at the first byte 26; a last line without a break is read;
// - a UTF-8 byte-order mark at the very start is not part of the first line;
// - a line is taken whole, blanks included; one longer than MaxLineLength keeps its first
//   MaxLineLength bytes (the rest of it is read and dropped), so memory stays bounded.
// Only regular files are opened (TRegularFile). The file is closed by the destructor, on every path.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

class TTextFile
{
public:
    static constexpr std::size_t MaxLineLength = 255;

    // Opens Path for reading. Throws TFileError worded by cause.
    explicit TTextFile(const std::string& Path);
    // Reads from a stream buffer the caller owns, as a file is read through a buffer over its
    // descriptor (tests: a buffer that fails after N bytes). A failure it throws is TFileError::ReadFailed.
    explicit TTextFile(std::streambuf& Source);
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // The size in bytes of the whole file, told without reading it; for a stream buffer, what lies from
    // its current place to its end, or nothing when it cannot seek.
    std::optional<std::uint64_t> Size();

    // True at the physical end or at a byte 26. Throws TFileError::ReadFailed on a read error.
    bool Eof();
    // Reads one line without its break. Throws TFileError::ReadFailed on a read error.
    std::string ReadLine();

private:
    struct TState;
    std::unique_ptr<TState> State;
};
