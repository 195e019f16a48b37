#include "pdf/numbertext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace brevund {

namespace {

template <typename Number>
void appendChars(std::string& out, Number value)
{
    std::array<char, 32> buffer;  // to_chars fills what is appended
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// "00" to "99": digits go out two at a time, halving the divisions.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// 0 and the powers of ten from 10 on: the bounds at which a number takes one digit more.
constexpr std::array<std::uint64_t, 20> digitBounds = [] {
    std::array<std::uint64_t, 20> bounds{};
    std::uint64_t power = 1;
    for (std::size_t digits = 1; digits < bounds.size(); ++digits)
        bounds[digits] = power *= 10;
    return bounds;
}();

// The digits of magnitude: from its bit width times log10(2) (1233 / 4096), and one fewer when it
// is below the bound that estimate gives.
std::size_t digitCount(std::uint64_t magnitude)
{
    const auto estimate = static_cast<std::size_t>(std::bit_width(magnitude)) * 1233 >> 12;
    return estimate + 1 - (magnitude < digitBounds[estimate] ? 1 : 0);
}

// Five digits of value (below 100000), zero-padded, at out.
void writeFiveDigits(char* out, std::uint32_t value)
{
    std::memcpy(out, &digitPairs[value / 1000 * 2], 2);
    value %= 1000;
    std::memcpy(out + 2, &digitPairs[value / 10 * 2], 2);
    out[4] = static_cast<char>('0' + value % 10);
}

}  // namespace

char* writeNumber(char* out, std::int64_t value)
{
    // Work in unsigned so the most negative value has a magnitude too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0)
        *out++ = '-';
    // The digits go straight to their places, two at a time from the last: a copy from a scratch
    // array would read wide what was just stored narrow, which stalls the processor.
    char* const end = out + digitCount(magnitude);
    char* at = end;
    for (; magnitude >= 100; magnitude /= 100) {
        at -= 2;
        std::memcpy(at, &digitPairs[magnitude % 100 * 2], 2);
    }
    if (magnitude >= 10)
        std::memcpy(at - 2, &digitPairs[magnitude * 2], 2);
    else
        at[-1] = static_cast<char>('0' + magnitude);
    return end;
}

std::string numberText(std::int64_t value)
{
    char digits[maxNumberChars];
    return std::string(digits, writeNumber(digits, value));
}

std::string numberText(double value)
{
    std::string out;
    appendChars(out, value);
    return out;
}

std::string numberText(Fixed4 value)
{
    std::string out;
    // Work in unsigned so the most negative value has a magnitude too.
    const bool negative = value.scaled < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.scaled)
                                             : static_cast<std::uint64_t>(value.scaled);
    if (negative)
        out += '-';
    appendChars(out, magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        char digits[5] = {'.'};
        int count = 4;
        while (fraction % 10 == 0) {  // no trailing zeros
            fraction /= 10;
            --count;
        }
        for (int at = count; at >= 1; --at, fraction /= 10)
            digits[at] = static_cast<char>('0' + fraction % 10);
        out.append(digits, static_cast<std::size_t>(count) + 1);
    }
    return out;
}

char* writeXrefOffset(char* out, std::int64_t offset)
{
    constexpr std::int64_t largest = 9'999'999'999;
    if (offset < 0 || offset > largest)
        throw std::length_error("The PDF file is too large: position " + std::to_string(offset)
                                + " does not fit the ten digits of the cross-reference table.");
    const auto high = static_cast<std::uint32_t>(offset / 100000);
    writeFiveDigits(out, high);
    writeFiveDigits(out + 5, static_cast<std::uint32_t>(offset - std::int64_t{high} * 100000));
    return out + 10;
}

std::string xrefOffsetText(std::int64_t offset)
{
    std::string digits(10, '0');
    writeXrefOffset(digits.data(), offset);
    return digits;
}

}  // namespace brevund
