#pragma once
// Conversions between integers and decimal text.

#include <cstdint>
#include <string>

// Decimal text of N, no padding.
std::string IntToStr(std::int64_t N);

// Converts Text to a signed 32-bit integer. Accepted: leading spaces, then either an optional sign and
// decimal digits within -2147483648..2147483647, or an unsigned hexadecimal form with a "$", "x", "X",
// "0x" or "0X" prefix and at most eight significant hex digits giving the 32-bit pattern. Nothing may
// follow the digits. Throws TConvertError::NotAnInteger(Text) for anything else.
std::int32_t StrToInt(const std::string& Text);

// The year rule, for a typed year and a holiday file's name alike: Text converted by StrToInt, which
// must then lie in 1..65535. Throws TConvertError::NotAnInteger(Text) when it is no whole number, and
// TConvertError::NotAValidYear(Text) when the number lies outside that range.
std::uint16_t StrToYear(const std::string& Text);
