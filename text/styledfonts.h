// The fonts of a text and their bold faces as one source of glyphs for the text flow with embedded
// fonts: each font resource of either numbered as it is first drawn with, the first regular one /F1.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "fonts/unicodelibraries.h"
#include "pdf/embeddedfont.h"

namespace brevund {

class StyledFonts final : public GlyphSource {
public:
    // bold: the bold faces, or nullptr where the text has no bold, which glyph then draws.
    StyledFonts(Fonts& regular, Fonts* bold) : regular_(regular), bold_(bold) { numbered(GlyphRef{}, regularNumbers_); }

    GlyphRef glyph(char32_t c) override { return numbered(regular_.glyph(c), regularNumbers_); }
    GlyphRef boldGlyph(char32_t c) { return bold_ != nullptr ? numbered(bold_->glyph(c), boldNumbers_) : glyph(c); }
    bool hasBold() const { return bold_ != nullptr; }
    bool usesCff() const { return regular_.usesCff() || (bold_ != nullptr && bold_->usesCff()); }

    // The fonts drawn with, each subset, in the order of their numbers.
    std::vector<EmbeddedFont> subsetFonts() const
    {
        std::vector<EmbeddedFont> regular = regular_.subsetFonts();
        std::vector<EmbeddedFont> bold = bold_ != nullptr ? bold_->subsetFonts() : std::vector<EmbeddedFont>{};
        std::vector<EmbeddedFont> fonts;
        for (const auto& [isBold, font] : order_)
            fonts.push_back(std::move(isBold ? bold[font] : regular[font]));
        return fonts;
    }

    // Shapes as Fonts::shape does, with font and the glyphs' fonts in this numbering.
    void shape(std::uint16_t font, std::u32string_view text, std::size_t start, std::size_t end,
               std::vector<ShapedGlyph>& glyphs)
    {
        const auto [isBold, underlying] = order_.at(font);
        const std::size_t first = glyphs.size();
        (isBold ? *bold_ : regular_).shape(underlying, text, start, end, glyphs);
        for (std::size_t i = first; i < glyphs.size(); ++i)
            glyphs[i].ref = numbered(glyphs[i].ref, isBold ? boldNumbers_ : regularNumbers_);
    }

private:
    GlyphRef numbered(GlyphRef ref, std::vector<int>& numbers)
    {
        if (ref.font == GlyphRef::invisible)
            return ref;
        if (numbers.size() <= ref.font)
            numbers.resize(ref.font + 1U, -1);
        if (numbers[ref.font] < 0) {
            numbers[ref.font] = static_cast<int>(order_.size());
            order_.emplace_back(&numbers == &boldNumbers_, ref.font);
        }
        ref.font = static_cast<std::uint16_t>(numbers[ref.font]);
        return ref;
    }

    Fonts& regular_;
    Fonts* bold_;
    std::vector<int> regularNumbers_;  // each regular resource's number, -1 while not drawn with
    std::vector<int> boldNumbers_;
    std::vector<std::pair<bool, std::uint16_t>> order_;  // (bold, resource) of each number
};

}  // namespace brevund
