#pragma once
// A stream buffer over fixed bytes that fails like a broken disk once it has given the first FailAfter of
// them: its underflow then throws std::ios_base::failure. When FailAfter lies at or past the end, every
// byte is given and the stream ends normally. It hands out one byte at a time, so the failure comes
// exactly at byte FailAfter.

#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>

class TFailingStreamBuf : public std::streambuf
{
public:
    TFailingStreamBuf(std::string Bytes, std::size_t FailAfter) : Data(std::move(Bytes)), Limit(FailAfter) {}

    // How many bytes the reader has been given.
    std::size_t Served() const { return Pos; }

protected:
    int_type underflow() override
    {
        if (gptr() != nullptr && gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (Pos >= Data.size())
            return traits_type::eof();
        if (Pos >= Limit)
            throw std::ios_base::failure("read error");
        Current = Data[Pos++];
        setg(&Current, &Current, &Current + 1);
        return traits_type::to_int_type(Current);
    }

private:
    std::string Data;
    std::size_t Limit;
    std::size_t Pos = 0;
    char Current = 0;
};
