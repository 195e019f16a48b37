// A set of byte values in the forms the vector kernels test membership with: two tables of sixteen
// looked up by each half of a byte (where a byte shuffle is at hand), and runs of consecutive values
// (where it is not).
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace brevund {

struct ByteSet {
    std::array<bool, 256> has{};
    // A bit for each distinct row of sixteen values (by the high half), in high; each low half's bits
    // in low are the rows that hold it: a byte is in the set where its two lookups share a bit.
    std::array<unsigned char, 16> low{};
    std::array<unsigned char, 16> high{};
    struct Run {
        unsigned char first, last;
    };
    std::array<Run, 16> runs{};
    std::size_t runCount = 0;

    constexpr bool contains(unsigned char byte) const { return has[byte]; }
};

// The set of bytes for which in(byte) holds; at most eight distinct rows of sixteen and sixteen runs.
template <typename Predicate>
constexpr ByteSet byteSetWhere(Predicate in)
{
    ByteSet set;
    for (unsigned byte = 0; byte < 256; ++byte)
        set.has[byte] = in(static_cast<unsigned char>(byte));
    std::array<unsigned, 8> rowPattern{};
    unsigned rows = 0;
    for (unsigned row = 0; row < 16; ++row) {
        unsigned pattern = 0;
        for (unsigned low = 0; low < 16; ++low)
            pattern |= set.has[row * 16 + low] ? 1U << low : 0;
        if (pattern == 0)
            continue;
        unsigned bit = 0;
        for (unsigned known = 0; known < rows; ++known)
            if (rowPattern[known] == pattern)
                bit = 1U << known;
        if (bit == 0) {
            if (rows == 8)
                throw std::logic_error("a byte set of more than eight distinct rows");
            rowPattern[rows] = pattern;
            bit = 1U << rows++;
        }
        set.high[row] = static_cast<unsigned char>(bit);
        for (unsigned low = 0; low < 16; ++low)
            if ((pattern >> low) & 1U)
                set.low[low] = static_cast<unsigned char>(set.low[low] | bit);
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (!set.has[byte] || (byte > 0 && set.has[byte - 1]))
            continue;
        if (set.runCount == set.runs.size())
            throw std::logic_error("a byte set of more than sixteen runs");
        unsigned last = byte;
        while (last < 255 && set.has[last + 1])
            ++last;
        set.runs[set.runCount++] = {static_cast<unsigned char>(byte), static_cast<unsigned char>(last)};
    }
    return set;
}

constexpr ByteSet byteSetOf(std::string_view bytes)
{
    return byteSetWhere([bytes](unsigned char byte) { return bytes.find(static_cast<char>(byte)) != std::string_view::npos; });
}

}  // namespace brevund
