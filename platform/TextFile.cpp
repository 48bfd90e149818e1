#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <new>
#include <vector>

namespace {

constexpr int EndOfFileMark = 26;
constexpr std::size_t ReadChunk = 64 * 1024;

// A stream buffer over a file it owns, read in chunks of ReadChunk. A failed read throws
// TFileError::ReadFailed from underflow, as a failing stream buffer throws its own error.
class TFileBuf : public std::streambuf
{
public:
    explicit TFileBuf(const std::string& Path) : File(Path) {}

    std::optional<std::uint64_t> Size() const { return File.Size(); }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (Buffer.empty())
            Buffer.resize(ReadChunk);
        const std::size_t Got = File.Read(Buffer.data(), Buffer.size());
        if (Got == 0)
            return traits_type::eof();
        setg(Buffer.data(), Buffer.data(), Buffer.data() + Got);
        return traits_type::to_int_type(*gptr());
    }

private:
    TRegularFile File;
    std::vector<char> Buffer;
};

} // namespace

struct TTextFile::TState
{
    // The one source every read goes through: the file's own buffer (Owned), or one the caller owns.
    std::unique_ptr<TFileBuf> Owned;
    std::streambuf* Source = nullptr;

    bool StartChecked = false;
    // Bytes taken from the source while looking for a byte-order mark that turned out not to be one.
    std::string Pending;
    std::size_t PendingPos = 0;

    // The last line ended at a CR: an LF right after it belongs to the same break. Dropped lazily, so a
    // line is complete without reading past it.
    bool DropLineFeed = false;
    bool AtMark = false;

    // The next byte of the source (0..255) without taking it, or -1 at the physical end.
    int RawPeek()
    {
        // A stream buffer reports a failed read by throwing from underflow.
        try {
            const auto C = Source->sgetc();
            if (std::streambuf::traits_type::eq_int_type(C, std::streambuf::traits_type::eof()))
                return -1;
            return static_cast<unsigned char>(std::streambuf::traits_type::to_char_type(C));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const TCalendarError&) {
            throw;
        } catch (const std::exception&) {
            throw TFileError::ReadFailed();
        }
    }

    // Takes the byte the last RawPeek returned (it is in the buffer, so nothing is read).
    void RawSkip() { Source->sbumpc(); }

    int Peek()
    {
        if (PendingPos < Pending.size())
            return static_cast<unsigned char>(Pending[PendingPos]);
        return RawPeek();
    }

    void Skip()
    {
        if (PendingPos < Pending.size())
            ++PendingPos;
        else
            RawSkip();
    }

    // Runs before every Eof and ReadLine: the byte-order mark at the very start, and a pending LF.
    void Settle()
    {
        if (!StartChecked) {
            StartChecked = true;
            static constexpr int Mark[] = {0xEF, 0xBB, 0xBF};
            for (const int Byte : Mark) {
                if (RawPeek() != Byte)
                    return;
                RawSkip();
                Pending.push_back(static_cast<char>(Byte));
            }
            Pending.clear();
        }
        if (DropLineFeed) {
            DropLineFeed = false;
            if (Peek() == '\n')
                Skip();
        }
    }
};

TTextFile::TTextFile(const std::string& Path) : State(std::make_unique<TState>())
{
    State->Owned = std::make_unique<TFileBuf>(Path);
    State->Source = State->Owned.get();
}

TTextFile::TTextFile(std::streambuf& Source) : State(std::make_unique<TState>())
{
    State->Source = &Source;
}

TTextFile::~TTextFile() = default;

std::optional<std::uint64_t> TTextFile::Size()
{
    if (State->Owned)
        return State->Owned->Size();
    // A stream buffer is measured by seeking to its end and back; one that cannot seek says -1.
    const std::streampos Failed(std::streamoff(-1));
    const std::streampos Here = State->Source->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (Here == Failed)
        return std::nullopt;
    const std::streampos End = State->Source->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    State->Source->pubseekpos(Here, std::ios_base::in);
    if (End == Failed || End < Here)
        return std::nullopt;
    return static_cast<std::uint64_t>(End - Here);
}

bool TTextFile::Eof()
{
    State->Settle();
    if (State->AtMark)
        return true;
    const int C = State->Peek();
    if (C == EndOfFileMark)
        State->AtMark = true;
    return C < 0 || C == EndOfFileMark;
}

std::string TTextFile::ReadLine()
{
    State->Settle();
    std::string Line;
    if (State->AtMark)
        return Line;
    for (;;) {
        const int C = State->Peek();
        if (C < 0)
            break;
        if (C == EndOfFileMark) {
            State->AtMark = true;
            break;
        }
        State->Skip();
        if (C == '\r') {
            State->DropLineFeed = true;
            break;
        }
        if (C == '\n')
            break;
        // The rest of an over-long line is read and dropped.
        if (Line.size() < MaxLineLength)
            Line.push_back(static_cast<char>(C));
    }
    return Line;
}
