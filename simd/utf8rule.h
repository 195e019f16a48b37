// The one rule of well-formed UTF-8 (the Unicode Standard's table of well-formed byte sequences): what
// each lead byte starts, and the range its second byte must fall in, so that no character is written
// longer than it needs, none is a surrogate and none lies beyond U+10FFFF. Every check of UTF-8 in the
// program, scalar or vector, stands on this table or is tested against it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevund {

struct Utf8Lead {
    std::uint8_t length = 0;  // bytes of the character it starts; 0: it starts none
    std::uint8_t secondFirst = 0x80, secondLast = 0xBF;  // the second byte's range
};

inline constexpr std::array<Utf8Lead, 256> utf8Leads = [] {
    std::array<Utf8Lead, 256> leads{};
    for (unsigned byte = 0; byte < 0x80; ++byte)
        leads[byte].length = 1;
    for (unsigned byte = 0xC2; byte <= 0xDF; ++byte)
        leads[byte].length = 2;
    for (unsigned byte = 0xE0; byte <= 0xEF; ++byte)
        leads[byte].length = 3;
    for (unsigned byte = 0xF0; byte <= 0xF4; ++byte)
        leads[byte].length = 4;
    leads[0xE0].secondFirst = 0xA0;  // below: a character under U+0800 written in three bytes
    leads[0xED].secondLast = 0x9F;   // above: the surrogates
    leads[0xF0].secondFirst = 0x90;  // below: a character under U+10000 written in four bytes
    leads[0xF4].secondLast = 0x8F;   // above: beyond U+10FFFF
    return leads;
}();

constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A lead byte whose second byte may be any continuation byte: its characters are well formed wherever
// the continuation bytes it calls for follow it.
constexpr bool isPlainUtf8Lead(unsigned char byte, std::size_t length)
{
    return utf8Leads[byte].length == length && utf8Leads[byte].secondFirst == 0x80 && utf8Leads[byte].secondLast == 0xBF;
}

// The bytes of the well-formed character that starts text (not empty), or 0 where none does: a lead
// that starts none, a second byte out of its range, a continuation byte missing, or text ending first.
constexpr std::size_t utf8WellFormedLength(std::string_view text)
{
    const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const Utf8Lead lead = utf8Leads[byte(0)];
    if (lead.length <= 1 || text.size() < lead.length)
        return lead.length == 1 ? 1 : 0;
    if (byte(1) < lead.secondFirst || byte(1) > lead.secondLast)
        return 0;
    for (std::size_t at = 2; at < lead.length; ++at)
        if (!isUtf8Continuation(byte(at)))
            return 0;
    return lead.length;
}

// Text that stops at where: the start of a character the bytes end inside, rather than bytes that are
// not valid, where its lead calls for more bytes than there are and only continuation bytes follow it.
constexpr bool endsInsideUtf8Character(std::string_view text, std::size_t where)
{
    const std::size_t length = utf8Leads[static_cast<unsigned char>(text[where])].length;
    if (length == 0 || where + length <= text.size())
        return false;
    for (std::size_t at = where + 1; at < text.size(); ++at)
        if (!isUtf8Continuation(static_cast<unsigned char>(text[at])))
            return false;
    return true;
}

// What a check of UTF-8 finds.
struct Utf8Check {
    enum class Stop { End, Invalid, CutOff };
    std::size_t valid = 0;  // how many bytes at the start are whole, valid characters
    Stop stop = Stop::End;  // End: all of them; CutOff: the rest starts a character that the bytes end inside
};

}  // namespace brevund
