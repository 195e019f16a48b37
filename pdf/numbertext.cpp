#include "pdf/numbertext.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace brevund {

std::string numberText(std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string numberText(Fixed4 value)
{
    const bool negative = value.scaled < 0;
    // Work in unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.scaled)
                                             : static_cast<std::uint64_t>(value.scaled);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}

std::string numberText(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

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
