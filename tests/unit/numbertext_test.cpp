/*
 * Tests the text forms of numbers: 64-bit integers as plain decimal, written to a string or in
 * place into a buffer, Fixed4 values with trailing zeros dropped, doubles in their shortest form,
 * and cross-reference offsets as ten zero-padded digits. The in-place case checks that writeNumber
 * returns the end of the text and writes nothing past maxNumberChars.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "pdf/numbertext.h"

namespace brevund {

TEST(NumberText, IntegersArePlainDecimal)
{
    EXPECT_EQ(numberText(std::int64_t{0}), "0");
    EXPECT_EQ(numberText(std::int64_t{752}), "752");
    EXPECT_EQ(numberText(std::int64_t{-90}), "-90");
    EXPECT_EQ(numberText(std::int64_t{9}), "9");
    EXPECT_EQ(numberText(std::int64_t{10}), "10");
    EXPECT_EQ(numberText(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(numberText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, IntegersWrittenInPlaceMatchTheirText)
{
    // Every length of digits, odd and even, and the edges between them.
    std::vector<std::int64_t> cases = {0, -1, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    std::int64_t power = 1;
    for (int exponent = 0; exponent <= 18; ++exponent) {
        // For each power of ten from 10^0 to 10^18, these cases cover a change in digit count: 99
        // has two digits, 100 has three, and -100 has four characters with its sign.
        cases.insert(cases.end(), {power - 1, power, power + 1, -power});
        if (exponent < 18)
            power *= 10;  // 10^19 does not fit
    }
    for (const std::int64_t value : cases) {
        char room[maxNumberChars + 1];
        // The marker just past maxNumberChars must survive the write, even for the minimum value
        // with its 20 characters.
        room[maxNumberChars] = '#';
        const char* const end = writeNumber(room, value);
        EXPECT_EQ(std::string(static_cast<const char*>(room), end), std::to_string(value));
        EXPECT_EQ(room[maxNumberChars], '#') << value;
    }
}

TEST(NumberText, FixedFourHasNoTrailingZeros)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {120000, "12"}, {144000, "14.4"}, {96000, "9.6"}, {1, "0.0001"}, {192500, "19.25"},
        {0, "0"},       {-35000, "-3.5"}, {-1, "-0.0001"},
    };
    // Fixed4 holds a value times 10000, so 144000 reads as 14.4 and 1 reads as 0.0001.
    for (const auto& [scaled, text] : cases)
        EXPECT_EQ(numberText(Fixed4{scaled}), text) << scaled;
}

TEST(NumberText, DoublesTakeTheirShortestForm)
{
    EXPECT_EQ(numberText(306.0), "306");
    EXPECT_EQ(numberText(306.5), "306.5");
    EXPECT_EQ(numberText(504.0), "504");
}

TEST(NumberText, CrossReferenceOffsetsAreTenDigits)
{
    EXPECT_EQ(xrefOffsetText(15), "0000000015");
    EXPECT_EQ(xrefOffsetText(0), "0000000000");
    EXPECT_EQ(xrefOffsetText(123'456'789), "0123456789");
    EXPECT_EQ(xrefOffsetText(9'999'999'999), "9999999999");
    // Ten digits can hold at most 9'999'999'999, so a larger offset or a negative one throws
    // length_error.
    EXPECT_THROW(xrefOffsetText(10'000'000'000), std::length_error);
    EXPECT_THROW(xrefOffsetText(-1), std::length_error);
}

}  // namespace brevund
