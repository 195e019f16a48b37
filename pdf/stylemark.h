// How a prepared line tells the text flows where its style changes (bold, underline, colour): a mark
// of control bytes, which take no room and no column, stands before the text it styles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevund {

// A style as one word: the colour's red, green and blue in the low 24 bits, and the flags above.
using TextStyle = std::uint32_t;
constexpr TextStyle styleColoured = 1U << 24;  // without it, the page's own black
constexpr TextStyle styleBold = 1U << 25;
constexpr TextStyle styleUnderline = 1U << 26;
constexpr TextStyle plainStyle = 0;

// SO, then the style's eight nibbles from the highest, each as a byte 10 to 1F: every byte a control
// that no line end, tab or form feed shares, and that the line preparation counts as no column.
constexpr char styleMarkStart = '\x0E';
constexpr std::size_t styleMarkSize = 9;

inline void appendStyleMark(std::string& out, TextStyle style)
{
    out += styleMarkStart;
    for (int shift = 28; shift >= 0; shift -= 4)
        out += static_cast<char>(0x10 | ((style >> shift) & 0xF));
}

// The style of the mark at text[at], or nothing where no whole mark stands there (a lone SO of the
// input is no mark).
inline std::optional<TextStyle> styleMarkAt(std::string_view text, std::size_t at)
{
    if (at + styleMarkSize > text.size() || text[at] != styleMarkStart)
        return std::nullopt;
    TextStyle style = 0;
    for (std::size_t i = 1; i < styleMarkSize; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xF0) != 0x10)
            return std::nullopt;
        style = style << 4 | (byte & 0xF);
    }
    return style;
}

}  // namespace brevund
