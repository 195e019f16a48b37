#include "text/cp1252.h"

#include "pdf/utf8.h"
#include "text/lineendscan.h"

namespace brevund {

namespace {

// The characters of bytes 80 to 9F; 0 where the byte is unassigned.
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<unsigned char> cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

void toCp1252(std::string& text)
{
    // In place: every character takes one byte, never more than its UTF-8 took. The bytes go through
    // a pointer and a size of our own, which a store of a char cannot be taken to change.
    char* const bytes = text.data();
    const std::string_view utf8(bytes, text.size());
    std::size_t to = asciiPrefix(utf8);
    for (std::size_t at = to; at < utf8.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            bytes[to++] = bytes[at++];
            continue;
        }
        const char32_t c = nextCodePoint(utf8, at);
        if (c >= 0xA0 && c <= 0xFF) {
            bytes[to++] = static_cast<char>(c);  // Latin-1 letters, the most of them
        } else {
            const auto byte = cp1252Byte(c);
            bytes[to++] = static_cast<char>(byte ? *byte : '?');
        }
    }
    text.resize(to);
}

}  // namespace brevund
