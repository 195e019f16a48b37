#include "text/cp1252.h"

#include <algorithm>

#include "pdf/utf8.h"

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
    const auto high = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high == text.end())
        return;  // ASCII is the same in both
    std::string bytes(text.begin(), high);
    const std::string& utf8 = text;
    for (auto at = static_cast<std::size_t>(high - text.begin()); at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            bytes += utf8[at++];
            continue;
        }
        const auto byte = cp1252Byte(nextCodePoint(utf8, at));
        bytes += static_cast<char>(byte ? *byte : '?');
    }
    text.swap(bytes);
}

}  // namespace brevund
