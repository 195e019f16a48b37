#include "pdf/numbertext.h"

#include <array>
#include <charconv>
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
    // Digits from the last, straight into a small buffer: the object numbers and offsets of every page.
    char digits[20];
    char* const end = digits + sizeof digits;
    char* at = end;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        out += '-';
    out.append(at, static_cast<std::size_t>(end - at));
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

void appendNumber(OutputBuffer& out, std::int64_t value) { out.append(textOf(value)); }
void appendNumber(OutputBuffer& out, Fixed4 value) { out.append(textOf(value)); }
void appendNumber(OutputBuffer& out, double value) { out.append(textOf(value)); }

std::string numberText(std::int64_t value) { return textOf(value); }
std::string numberText(Fixed4 value) { return textOf(value); }
std::string numberText(double value) { return textOf(value); }

std::string xrefOffsetText(std::int64_t offset)
{
    constexpr std::int64_t largest = 9'999'999'999;
    if (offset < 0 || offset > largest)
        throw std::length_error("The PDF file is too large: position " + std::to_string(offset)
                                + " does not fit the ten digits of the cross-reference table.");
    std::string digits = std::to_string(offset);
    digits.insert(0, 10 - digits.size(), '0');
    return digits;
}

}  // namespace brevund
