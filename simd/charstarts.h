// Where the characters of a multi-byte code page start: the exact rules a character at a time, and the
// walks that take 64 bytes at a time (by the ISA's kernels), each byte of a block classed by a few
// vector comparisons and bit arithmetic on the classes marking the bytes that begin characters. Where a
// block is not plainly well formed, a walk takes one character at a time by the exact rule, in which
// each invalid byte is a character of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "simd/utf8rule.h"

namespace brevund {

// Bytes of the UTF-8 character that starts text (not empty): a well-formed character's, else 1.
inline std::size_t utf8CharLength(std::string_view text)
{
    const std::size_t length = utf8WellFormedLength(text);
    return length == 0 ? 1 : length;
}

// Bytes of the code page 936 character that starts text (not empty). fourByte: GB18030's four-byte
// characters. escaped: text is escaped as a PDF string, so a trail byte 5C is followed by its escaping
// backslash (three bytes in all), and a lead byte before an escaping backslash stands alone.
std::size_t gbkCharLength(std::string_view text, bool fourByte, bool escaped);

// The bytes of a 64-byte block by class, bit i for byte i: high always, the others where asked for.
struct ByteClasses {
    enum Set : unsigned {
        Utf8 = 1,       // continuation, lead2, lead3
        Gbk = 2,        // leadByte, asciiTrail
        Backslash = 4,  // backslash
        Digit = 8,      // digit
    };
    std::uint64_t high = 0;          // 80 to FF
    std::uint64_t continuation = 0;  // 80 to BF
    std::uint64_t lead2 = 0;         // C2 to DF: two UTF-8 bytes, any continuation byte second
    std::uint64_t lead3 = 0;         // E1 to EC, EE, EF: three UTF-8 bytes, any continuation bytes after
    std::uint64_t leadByte = 0;      // 81 to FE: a lead byte of code page 936
    std::uint64_t asciiTrail = 0;    // 40 to 7E: the trail byte of a lead byte before it
    std::uint64_t backslash = 0;
    std::uint64_t digit = 0;         // 30 to 39: the second byte of a four-byte character
    bool operator==(const ByteClasses&) const = default;
    // Drops the first n bytes (less than 64): the block then begins n bytes on, and ends in zeros.
    void drop(std::size_t n)
    {
        high >>= n;
        continuation >>= n;
        lead2 >>= n;
        lead3 >>= n;
        leadByte >>= n;
        asciiTrail >>= n;
        backslash >>= n;
        digit >>= n;
    }
};

// Where the set bit k (counted from 0) of x lies, x having more than k bits set: from the bytes'
// running counts of bits and a table, for processors without a fast bit deposit.
std::size_t selectBit(std::uint64_t x, std::size_t k);

// The walks and counts, by the kernels of the program's ISA (simd/kernels.h). A walk goes through text
// to each character count in marks (ascending), and replaces it by the offset where the character
// after that many begins, or by npos where text holds fewer characters. Returns the characters
// walked: the last mark, or all of text's characters where it holds fewer.
std::size_t walkUtf8(std::string_view text, std::span<std::size_t> marks);
std::size_t walkGbk(std::string_view text, std::span<std::size_t> marks, bool fourByte, bool escaped);
// The characters of all of text, as the walks count them, without looking for marks on the way.
std::size_t countUtf8(std::string_view text);
std::size_t countGbk(std::string_view text, bool fourByte, bool escaped);

}  // namespace brevund
