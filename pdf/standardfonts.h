// The metrics of the 14 standard PDF fonts, which every reader has and no file embeds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brevund {

struct StandardFont {
    std::string_view name;  // the PDF name: "Courier", "Helvetica-Bold", "Times-Roman", ...
    bool fixedPitch;
    // By WinAnsiEncoding code (Symbol, ZapfDingbats: their built-in encoding), in thousandths of an
    // em; 0 where the code has no glyph.
    std::array<std::uint16_t, 256> widths;
    // Thousandths of an em, the descender negative. The AFM files give no ascender or descender, so
    // they are the top of "d" and the foot of "p" (the font's box for Symbol and ZapfDingbats).
    std::int16_t ascender, descender, capHeight;
    std::array<std::int16_t, 4> bbox;  // left, bottom, right, top
};

// The standard font a --font name means in the default reading, in any letter case: the 14 PDF names,
// and the names of the fonts they stand in for (Arial, Arial-Bold or Arial,Bold ... as Helvetica,
// Times and Times New Roman as Times-Roman, Courier New as Courier). nullptr for any other name,
// which is a family for fontconfig to find and embed.
const StandardFont* standardFont(std::string_view name);

// The bold face of the same family and slant (Courier → Courier-Bold, Helvetica-Oblique →
// Helvetica-BoldOblique), or the font itself when it is bold already or has no bold face.
const StandardFont& boldOf(const StandardFont& font);

}  // namespace brevund
