// UTF-8 of text that is already known to be valid: one code point at a time, and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "simd/utf8rule.h"

namespace brevund {

// The code point that starts text at at; advances at past it. text must be valid UTF-8.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80) {
        at += 1;
        return lead;
    }
    if (lead < 0xE0) {
        const char32_t c = ((lead & 0x1FU) << 6) | (byte(at + 1) & 0x3FU);
        at += 2;
        return c;
    }
    if (lead < 0xF0) {
        const char32_t c = ((lead & 0x0FU) << 12) | ((byte(at + 1) & 0x3FU) << 6) | (byte(at + 2) & 0x3FU);
        at += 3;
        return c;
    }
    const char32_t c = ((lead & 0x07U) << 18) | ((byte(at + 1) & 0x3FU) << 12) | ((byte(at + 2) & 0x3FU) << 6)
                       | (byte(at + 3) & 0x3FU);
    at += 4;
    return c;
}

// The code point that starts text at at, for text that may not be valid UTF-8: a byte that starts
// no well-formed character (simd/utf8rule.h) gives U+FFFD and is passed alone.
inline char32_t nextCodePointChecked(std::string_view text, std::size_t& at)
{
    if (utf8WellFormedLength(text.substr(at)) == 0) {
        at += 1;
        return 0xFFFD;
    }
    return nextCodePoint(text, at);
}

inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace brevund
