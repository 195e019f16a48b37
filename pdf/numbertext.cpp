#include "pdf/numbertext.h"

#include <array>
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

// The last count digits of magnitude, zero-padded, written to end at end.
void writeDigitsBefore(char* end, std::uint64_t magnitude, std::size_t count)
{
    for (; count >= 2; count -= 2, magnitude /= 100) {
        end -= 2;
        std::memcpy(end, &digitPairs[magnitude % 100 * 2], 2);
    }
    if (count == 1)
        end[-1] = static_cast<char>('0' + magnitude % 10);
}

std::size_t digitCount(std::uint64_t magnitude)
{
    std::size_t count = 1;
    for (std::uint64_t bound = 10; count < 20 && magnitude >= bound; bound *= 10)
        ++count;
    return count;
}

template <typename Number>
std::string textOf(Number value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

}  // namespace

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[maxNumberChars];
    out.append(digits, static_cast<std::size_t>(writeNumber(digits, value) - digits));
}

char* writeNumber(char* out, std::int64_t value)
{
    // Work in unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0)
        *out++ = '-';
    const std::size_t count = digitCount(magnitude);
    writeDigitsBefore(out + count, magnitude, count);
    return out + count;
}

void appendNumber(std::string& out, double value) { appendChars(out, value); }

void appendNumber(std::string& out, Fixed4 value)
{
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
}

std::string numberText(std::int64_t value) { return textOf(value); }
std::string numberText(Fixed4 value) { return textOf(value); }
std::string numberText(double value) { return textOf(value); }

char* writeXrefOffset(char* out, std::int64_t offset)
{
    constexpr std::int64_t largest = 9'999'999'999;
    if (offset < 0 || offset > largest)
        throw std::length_error("The PDF file is too large: position " + std::to_string(offset)
                                + " does not fit the ten digits of the cross-reference table.");
    writeDigitsBefore(out + 10, static_cast<std::uint64_t>(offset), 10);
    return out + 10;
}

std::string xrefOffsetText(std::int64_t offset)
{
    std::string digits(10, '0');
    writeXrefOffset(digits.data(), offset);
    return digits;
}

}  // namespace brevund
