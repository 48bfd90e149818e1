/*
 * Checks how text becomes a signed 32-bit number and how it becomes a year, covering both the
 * accepted values and the exact message of each refusal. The integer cases sit in one table that
 * drives a parameterized test, so each text runs and fails as a test of its own. The year cases
 * run through a local table inside a single test. In both tables an empty optional means that the
 * call must throw TConvertError.
 */
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "tests/support/CalendarTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using testing::StrEq;
using testing::ThrowsMessage;

struct TConvertCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* Name;
    std::string Text;
    std::optional<std::int32_t> Value; // nullopt: refused
};

// Hex digits give the bit pattern, decimal digits the value: $7E8 is 7 * 256 + 14 * 16 + 8 = 2024
// and $FFFFFFFF is -1, while decimal 2147483648 is refused. Spaces are accepted in front but not
// behind, and a tab not even in front.
const TConvertCase ConvertCases[] = {
    {"Plain", "2025", 2025},
    {"BeyondSixteenBits", "70000", 70000},
    {"MinusOne", "-1", -1},
    {"PlusSign", "+17", 17},
    {"LeadingZeros", "0002025", 2025},
    {"Smallest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"Largest", "2147483647", std::numeric_limits<std::int32_t>::max()},
    {"LeadingSpaces", "  2025", 2025},
    {"DollarHex", "$7E8", 2024},
    {"LowerXHex", "x7e8", 2024},
    {"UpperXHex", "X7E8", 2024},
    {"ZeroXHex", "0x7e8", 2024},
    {"ZeroUpperXHex", "0X7E8", 2024},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
    {"HexHighBitIsNegative", "$80000000", std::numeric_limits<std::int32_t>::min()},
    {"HexLeadingZerosDoNotCount", "0x00000000FF", 255},
    {"SpacesBeforeHex", " $10", 16},
    {"TrailingSpace", "2025 ", std::nullopt},
    {"SpacesOnly", "   ", std::nullopt},
    {"Empty", "", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"SignOnly", "+", std::nullopt},
    {"MinusOnly", "-", std::nullopt},
    {"DollarOnly", "$", std::nullopt},
    {"ZeroXOnly", "0x", std::nullopt},
    {"PastLargest", "2147483648", std::nullopt},
    {"PastSmallest", "-2147483649", std::nullopt},
    {"ManyDigits", "99999999999999999999999", std::nullopt},
    {"NineHexDigits", "$1FFFFFFFF", std::nullopt},
    {"SignedHex", "-$10", std::nullopt},
    {"SignThenSpace", "- 1", std::nullopt},
    {"TabBefore", "\t2025", std::nullopt},
    {"BadHexDigit", "$7G8", std::nullopt},
    {"DecimalPoint", "20.25", std::nullopt},
};

class ConvertTest : public TCalendarTest, public testing::WithParamInterface<TConvertCase>
{
};

TEST_P(ConvertTest, ConvertsOrRefusesWithTheWholeText)
{
    const TConvertCase& Case = GetParam();
    // Tests whether a value is present, not what it is, so a row expecting 0 would still count as
    // accepted.
    if (Case.Value)
        EXPECT_EQ(StrToInt(Case.Text), *Case.Value);
    else
        EXPECT_THAT([&] { StrToInt(Case.Text); },
                    ThrowsMessage<TConvertError>(StrEq("'" + Case.Text + "' is not a valid integer value")));
}

INSTANTIATE_TEST_SUITE_P(Texts, ConvertTest, testing::ValuesIn(ConvertCases),
                         [](const testing::TestParamInfo<TConvertCase>& Info) { return std::string(Info.param.Name); });

class StrToYearTest : public TCalendarTest
{
};

// The year rule: a whole number first, then 1 to 65535, each refusal naming the whole text.
TEST_F(StrToYearTest, WholeNumbersFrom1To65535)
{
    // The message shows which step refused: "65536" converts as an integer and fails the range,
    // whereas "20x4" already fails the conversion.
    const struct
    {
        std::string Text;
        std::optional<std::uint16_t> Year;
        // Read only when Year is empty, so accepted rows leave it null.
        const char* Message;
    } Cases[] = {
        {"1", 1, nullptr},
        {"2024", 2024, nullptr},
        {"$FFFF", 65535, nullptr},
        {" 65535", 65535, nullptr},
        {"0", std::nullopt, "'0' is not a valid year (1 to 65535)"},
        {"65536", std::nullopt, "'65536' is not a valid year (1 to 65535)"},
        {"-1", std::nullopt, "'-1' is not a valid year (1 to 65535)"},
        {"20x4", std::nullopt, "'20x4' is not a valid integer value"},
        {"", std::nullopt, "'' is not a valid integer value"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        if (Case.Year)
            EXPECT_EQ(StrToYear(Case.Text), *Case.Year);
        else
            EXPECT_THAT([&] { StrToYear(Case.Text); }, ThrowsMessage<TConvertError>(StrEq(Case.Message)));
    }
}

} // namespace
