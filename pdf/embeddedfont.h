// What the text flow with embedded fonts needs from its fonts: glyph codes and widths while the pages
// are written, the subset font programs at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevund {

// One drawn character: the font resource (0 is /F1), its two-byte code there and its advance in
// thousandths of the font size; room is what the line gives it, which differs from the advance on a
// monospace grid (one cell, or two for a wide character): the flow then centres it in its room.
struct GlyphRef {
    // The font of a character that is not drawn at all (a joiner, a bidi mark, a soft hyphen).
    static constexpr std::uint16_t invisible = 0xFFFF;

    std::uint16_t font = 0;
    std::uint16_t code = 0;
    std::int32_t advance = 0;
    std::int32_t room = 0;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The glyph of c; c is one of the characters the source was prepared for.
    virtual GlyphRef glyph(char32_t c) = 0;
};

// One embedded font, subset to the codes used. Metrics are in thousandths of an em.
struct EmbeddedFont {
    struct Code {
        std::uint16_t code = 0;
        std::uint16_t gid = 0;  // the glyph in the font program
        char32_t unicode = 0;
        std::int32_t width = 0;
    };

    std::string basefont;          // subset tag, "+", PostScript name
    bool cff = false;              // CFF outlines in an OpenType program, else TrueType outlines
    std::string program;           // the font program, Flate-compressed
    std::size_t programLength = 0; // its length before compression
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t capheight = 0;
    std::int32_t bbox[4] = {0, 0, 0, 0};
    std::vector<Code> codes;       // ascending by code
};

}  // namespace brevund
