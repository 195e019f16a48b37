// Windows-1252 for the kernels that turn UTF-8 into it: the characters of its bytes, the tables from
// characters to bytes, the one-character step every width of the conversion shares, and the tables
// of the vector ways.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

#include "simd/byteset.h"
#include "simd/utf8rule.h"

namespace brevund {

struct Cp1252Stretch {
    std::size_t read = 0;       // bytes of UTF-8 taken: whole, valid characters, every one in Windows-1252
    std::size_t written = 0;    // the Windows-1252 bytes of them, one a character
    bool addedInPdf13 = false;  // among them a character that /WinAnsiEncoding has since PDF 1.3
};

// How many bytes after its text the conversion may read (never taking them into the text), and may
// write after what it converts: the room its input and output buffers must leave.
inline constexpr std::size_t cp1252Slack = 32;

namespace cp1252tables {

// The characters of bytes 80 to 9F; 0 where the byte is unassigned.
inline constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The bytes from 0x80 on of the characters of two UTF-8 bytes (below U+0800), and of those from
// U+2000 to U+21FF (punctuation, the euro and the trade mark sign): 0 for a character that has none.
// Every character of bytes 80 to 9F lies in one of the two ranges.
inline constexpr char32_t punctuationStart = 0x2000;
inline constexpr std::size_t punctuationCount = 0x200;

inline constexpr std::array<unsigned char, 0x800> twoByteTable = [] {
    std::array<unsigned char, 0x800> table{};
    for (unsigned c = 0xA0; c <= 0xFF; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] < 0x800)
            table[high[i]] = static_cast<unsigned char>(0x80 + i);
    return table;
}();

inline constexpr std::array<unsigned char, punctuationCount> punctuationTable = [] {
    std::array<unsigned char, punctuationCount> table{};
    for (unsigned i = 0; i < 32; ++i) {
        if (high[i] < 0x800)
            continue;
        if (high[i] < punctuationStart || high[i] >= punctuationStart + punctuationCount)
            throw std::logic_error("a character of bytes 80 to 9F outside both tables");
        table[high[i] - punctuationStart] = static_cast<unsigned char>(0x80 + i);
    }
    return table;
}();

// The bytes whose characters take three bytes in UTF-8.
inline constexpr ByteSet threeByteBytes = byteSetWhere([](unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 && high[byte - 0x80] >= 0x800;
});

inline bool isAddedInPdf13(unsigned char byte) { return byte == 0x80 || byte == 0x8E || byte == 0x9E; }

// The characters the step below takes are well formed wherever their continuation bytes follow their
// lead: any lead of two bytes, and E2, whose second byte may be any continuation byte.
static_assert(isPlainUtf8Lead(0xC2, 2) && isPlainUtf8Lead(0xDF, 2) && isPlainUtf8Lead(0xE2, 3));

// One character the careful way at at: true, with it written, when it is whole, valid and in
// Windows-1252: two bytes from C2 on, or three from E2 80 to E2 87 (U+2000 to U+21FF); every other
// lead is a character outside Windows-1252 or no valid UTF-8. Only counts what it would write where
// write is false.
template <bool write>
inline bool convertCharacter(const unsigned char* in, std::size_t size, std::size_t& at, char* out, Cp1252Stretch& done)
{
    const unsigned lead = in[at];
    if (lead < 0x80) {
        if constexpr (write)
            out[done.written] = static_cast<char>(lead);
        done.written += 1;
        at += 1;
        return true;
    }
    const auto continues = [&](std::size_t i) { return i < size && isUtf8Continuation(in[i]); };
    unsigned char byte = 0;
    std::size_t length = 2;
    if (utf8Leads[lead].length == 2 && continues(at + 1)) {
        byte = twoByteTable[((lead & 0x1FU) << 6) | (in[at + 1] & 0x3FU)];
    } else if (lead == 0xE2 && continues(at + 1) && in[at + 1] < 0x88 && continues(at + 2)) {
        byte = punctuationTable[((in[at + 1] & 0x3FU) << 6) | (in[at + 2] & 0x3FU)];
        length = 3;
    }
    if (byte == 0)
        return false;
    if constexpr (write)
        out[done.written] = static_cast<char>(byte);
    done.written += 1;
    done.addedInPdf13 = done.addedInPdf13 || isAddedInPdf13(byte);
    at += length;
    return true;
}

// The vector ways. Every character of Windows-1252 beyond Latin-1 is two bytes after C5, C6 or CB, or
// three after E2 80, E2 82 or E2 84. Its byte is found by its last byte and the byte before that (the
// context), through a table of 64: the last byte plus an offset for each context, modulo 64. The
// offsets differ, and put no two of the 27 characters in one place, so that the last byte the table
// holds for a place tells whether the pair is one of them. An offset for each low half of the context
// byte: 80, 82 and 84, C5, C6 and CB differ in it.
inline constexpr std::array<unsigned char, 16> contextOffsets = {0, 0x40, 1, 0x40, 6, 3, 5, 0x40,
                                                                 0x40, 0x40, 0x40, 9, 0x40, 0x40, 0x40, 0x40};

struct LastByteTables {
    std::array<unsigned char, 64> byte{};  // the character's Windows-1252 byte
    std::array<unsigned char, 64> last{};  // the last UTF-8 byte it takes to get there; 0: none
};

// The place of a character of bytes 80 to 9F.
constexpr unsigned placeOf(char32_t c)
{
    const unsigned context = c < 0x800 ? 0xC0 | (c >> 6) : 0x80 | ((c >> 6) & 0x3F);
    const unsigned offset = contextOffsets[context & 0x0F];
    if (offset == 0x40)
        throw std::logic_error("a character of bytes 80 to 9F in no context of the table");
    return ((0x80 | (c & 0x3F)) + offset) & 63;
}

inline constexpr LastByteTables lastByteTables = [] {
    LastByteTables tables;
    for (unsigned i = 0; i < 32; ++i) {
        const char32_t c = high[i];
        if (c == 0)
            continue;
        const unsigned last = 0x80 | (c & 0x3F);
        const unsigned place = placeOf(c);
        if (tables.last[place] != 0)
            throw std::logic_error("a character of bytes 80 to 9F without a place of its own");
        tables.last[place] = static_cast<unsigned char>(last);
        tables.byte[place] = static_cast<unsigned char>(0x80 + i);
    }
    return tables;
}();

}  // namespace cp1252tables

}  // namespace brevund
