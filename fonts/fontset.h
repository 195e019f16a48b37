// The fonts of one conversion: the font asked for, then fontconfig's fallbacks for the characters it
// lacks, each fallback its own font resource. Codes are handed out as characters are first drawn.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "fonts/fontfile.h"
#include "fonts/unicodelibraries.h"
#include "pdf/embeddedfont.h"

namespace brevund {

// The fontconfig family asked for by a --font name: Courier, Times-Roman and Arial (in any letter
// case) ask for monospace, serif and sans-serif; any other name is a family as given.
std::string fontconfigFamily(const std::string& fontName);

class FontSet final : public Fonts {
public:
    // The first font is fontFile when given, else the best match for fontName's family, its bold face
    // where bold says so. Throws std::runtime_error when no font is found or the file cannot be read.
    FontSet(const std::string& fontName, const std::string& fontFile, bool bold = false);
    ~FontSet() override;

    std::vector<char32_t> resolve(const std::vector<char32_t>& characters) override;
    void drawAsNotdef(char32_t c) override;
    void drawNothing(char32_t c) override;
    void drawMirrored(char32_t c, char32_t image) override;
    void shape(std::uint16_t font, std::u32string_view text, std::size_t start, std::size_t end,
               std::vector<ShapedGlyph>& glyphs) override;
    bool usesCff() const override;
    std::optional<std::int32_t> cellWidth() const override;
    GlyphRef glyph(char32_t c) override;
    std::vector<EmbeddedFont> subsetFonts() const override;

private:
    struct Slot {
        std::uint16_t font = 0;
        std::uint16_t gid = 0;
        std::int32_t advance = 0;
        std::uint16_t code = 0;  // 0 until first drawn
        char32_t drawn = 0;      // the character whose glyph this is
    };
    struct Resource {
        std::unique_ptr<FontFile> file;
        std::vector<EmbeddedFont::Code> codes;
        std::uint16_t nextCode = 1;
        std::uint32_t nextNotdefCode = 0;  // CFF: codes past the last glyph, which draw .notdef
        bool notdefListed = false;         // code 0 among the codes
        // The codes of shaped glyphs, by glyph and the text each stands for (TrueType); by glyph
        // alone for CFF, whose codes are glyph numbers, with the text its first use gave it.
        std::unordered_map<std::u32string, std::uint16_t> shapedCodes;
        std::unordered_map<std::uint16_t, std::u32string> cffTexts;
    };

    std::uint16_t resourceFor(std::size_t candidate);
    std::uint16_t notdefResource();
    static std::uint16_t cffCode(Resource& resource, std::uint16_t gid);
    // The code of a shaped glyph that stands for text; sets mapsBack false where a CFF glyph's code
    // already stands for another.
    std::uint16_t shapedCode(std::uint16_t font, std::uint16_t gid, const std::u32string& text, bool& mapsBack);
    FontFile& candidateFile(std::size_t candidate);

    bool covers(std::size_t candidate, char32_t c) const;

    void* sorted_ = nullptr;                    // fontconfig's fonts in order of preference (FcFontSet)
    std::vector<std::unique_ptr<FontFile>> candidates_;  // 0: the first font; then sorted_'s, opened when first needed
    std::vector<int> candidateResource_;        // resource of each candidate, -1 when none yet
    std::vector<Resource> resources_;
    std::unordered_map<char32_t, Slot> slots_;
    std::optional<std::uint16_t> notdefResource_;  // the font that draws missing characters, once chosen
    std::vector<Slot*> bmp_;                     // the slots of the first 65536 characters, for speed
    std::unordered_map<char32_t, std::size_t> blockFallback_;  // by 128 characters: the fallback candidate first used
    void* buffer_ = nullptr;                     // HarfBuzz's buffer, reused for every run (hb_buffer_t)
    // The glyphs of runs shaped before (clusters from the run's start), by font, the characters on
    // either side and the run's text: words come again and again.
    std::unordered_map<std::u32string, std::vector<ShapedGlyph>> shapedRuns_;
    std::u32string runKey_;
    std::vector<std::uint32_t> clusterStarts_;   // reused by shape
};

}  // namespace brevund
