/*
 * Turns integers into text and text into integers, throwing TConvertError with the offending text
 * when a string is not wholly a number. StrToInt skips leading spaces, picks the hexadecimal or
 * the decimal branch from the prefix, and scans to the end of the string; StrToYear puts its range
 * check on top of that result.
 */
#include "platform/Convert.h"

#include "platform/Errors.h"

#include <cstddef>
#include <string>

namespace {

bool IsDecimalDigit(char C)
{
    return C >= '0' && C <= '9';
}

// 0..15 for a hex digit in either case, -1 for anything else.
int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

} // namespace

std::string IntToStr(std::int64_t N)
{
    return std::to_string(N);
}

std::int32_t StrToInt(const std::string& Text)
{
    const std::size_t Length = Text.size();
    std::size_t Pos = 0;
    while (Pos < Length && Text[Pos] == ' ')
        ++Pos;

    bool Hex = false;
    // No sign is accepted before or after a hex prefix, so "-$10" and "$-10" are both refused.
    if (Pos < Length && (Text[Pos] == '$' || Text[Pos] == 'x' || Text[Pos] == 'X')) {
        Hex = true;
        Pos += 1;
    } else if (Pos + 1 < Length && Text[Pos] == '0' && (Text[Pos + 1] == 'x' || Text[Pos + 1] == 'X')) {
        Hex = true;
        Pos += 2;
    }

    if (Hex) {
        // The digits are the 32-bit pattern: leading zeros do not count towards the eight.
        if (Pos == Length)
            throw TConvertError::NotAnInteger(Text);
        std::uint32_t Pattern = 0;
        int Significant = 0;
        for (; Pos < Length; ++Pos) {
            const int Digit = HexDigitValue(Text[Pos]);
            if (Digit < 0)
                throw TConvertError::NotAnInteger(Text);
            // Counting starts at the first non-zero digit: "$0000000001" has one significant digit
            // and gives 1, while "$100000000" has nine and is refused.
            if (Significant > 0 || Digit != 0)
                ++Significant;
            if (Significant > 8)
                throw TConvertError::NotAnInteger(Text);
            Pattern = (Pattern << 4) | static_cast<std::uint32_t>(Digit);
        }
        // A set top bit makes the result negative: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(Pattern);
    }

    bool Negative = false;
    if (Pos < Length && (Text[Pos] == '+' || Text[Pos] == '-')) {
        Negative = Text[Pos] == '-';
        ++Pos;
    }
    if (Pos == Length)
        throw TConvertError::NotAnInteger(Text);
    // The magnitude is capped just past the range, so any number of digits is safe to accumulate.
    constexpr std::int64_t Limit = 2147483648; // the magnitude of -2147483648
    std::int64_t Magnitude = 0;
    for (; Pos < Length; ++Pos) {
        if (!IsDecimalDigit(Text[Pos]))
            throw TConvertError::NotAnInteger(Text);
        Magnitude = Magnitude * 10 + (Text[Pos] - '0');
        // Checked after each digit and before the next multiplication, so Magnitude never exceeds
        // 21474836489, far inside 64 bits.
        if (Magnitude > Limit)
            throw TConvertError::NotAnInteger(Text);
    }
    if (!Negative && Magnitude == Limit)
        throw TConvertError::NotAnInteger(Text);
    return static_cast<std::int32_t>(Negative ? -Magnitude : Magnitude);
}

std::uint16_t StrToYear(const std::string& Text)
{
    const std::int32_t Year = StrToInt(Text);
    // Hex input reaches this check too: "$7D0" is the year 2000, and "$FFFFFFFF" fails here as -1.
    if (Year < 1 || Year > 65535)
        throw TConvertError::NotAValidYear(Text);
    return static_cast<std::uint16_t>(Year);
}
