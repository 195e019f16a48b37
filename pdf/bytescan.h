// Scanning text eight bytes at a time, for the checks that run over every input byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace brevund {

inline std::uint64_t loadWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// A word holds a zero byte exactly when (w - 0x0101..) & ~w & 0x8080.. is non-zero.
inline bool wordHasByte(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

// A word holds a byte below n (n at most 128) exactly when (w - n * 0x0101..) & ~w & 0x8080.. is non-zero.
inline bool wordHasByteBelow(std::uint64_t word, unsigned char n)
{
    return ((word - 0x0101010101010101ULL * n) & ~word & 0x8080808080808080ULL) != 0;
}

// "(" and ")" differ in the last bit only: one test finds either.
inline bool wordHasParenthesis(std::uint64_t word) { return wordHasByteBelow(word ^ 0x2828282828282828ULL, 2); }

inline bool wordHasHighByte(std::uint64_t word) { return (word & 0x8080808080808080ULL) != 0; }

// No byte above 127: every byte is a character of its own, in every code page we read.
inline bool isAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
        if (wordHasHighByte(loadWord(text.data() + i)))
            return false;
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

}  // namespace brevund
