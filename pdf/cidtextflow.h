// The text flow with embedded fonts: the same pages as the classic flow, their text drawn in
// two-byte codes of Type 0 fonts, and the fonts written after the last page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/outputbuffer.h"
#include "pdf/embeddedfont.h"
#include "pdf/pdfwriter.h"
#include "pdf/stylemark.h"

namespace brevund {

// Puts a decoration's text in order as a line of the page is put: its glyphs in the order they are
// drawn, shaped where its script needs it.
class DecorArranger {
public:
    virtual ~DecorArranger() = default;
    // The glyphs of text, each with its placement, and their width in thousandths of the size; nothing
    // where the text needs neither shaping nor the bidirectional order, and is drawn as it comes.
    virtual std::optional<std::int64_t> arrange(std::string_view text, std::vector<GlyphRef>& glyphs,
                                                std::vector<GlyphPlacement>& placements) = 0;
};

class CidTextFlow : private DecorText {
public:
    CidTextFlow(PdfWriter& writer, DocState& state, GlyphSource& glyphs)
        : writer_(writer), state_(state), glyphs_(glyphs)
    {
    }

    // The header, the information dictionary, the numbers of the objects written at the end, page 1.
    void begin();
    // Ends the open page and begins the next.
    void newpage();
    // Ends the open file's last page, with its decorations, and begins the next file's first.
    void nextfile();
    // The next piece begins an input line: it shows the line's number where lines are numbered.
    void beginline() { numbernext_ = writer_.numbered(); }
    // The style of each glyph of the next piece (pdf/stylemark.h); none for a piece in the plain style.
    void pieceStyles(std::span<const TextStyle> styles) { styles_ = styles; }
    // One line on the page, the page ended first when it is full; indent (thousandths of the size)
    // moves it right, as a right-aligned line needs. goesOn: the line goes on in the next piece, which
    // a wrap marker shows.
    // placements: where each glyph goes, for a piece with shaped glyphs; empty: each glyph in its room.
    void writepiece(std::span<const GlyphRef> glyphs, std::int64_t indent = 0, bool goesOn = false,
                    std::span<const GlyphPlacement> placements = {});
    // Closes the last page: after it, every code is handed out and the fonts can be subset.
    void end();
    // The resources, the fonts, the catalog, the page tree and the trailer.
    void finish(const std::vector<EmbeddedFont>& fonts);
    // Where the decorations' text is put in order; none: each glyph as its character comes.
    void arrangeDecorations(DecorArranger* arranger) { arranger_ = arranger; }

private:
    // Decorations in the embedded fonts: text is UTF-8 of characters the glyph source was prepared for.
    std::string begintext() override;
    std::int64_t width(std::string_view text) override;
    std::string show(std::string_view text) override;
    // footer_ and its width; footerplacements_ too where the arranger placed them, else empty.
    std::int64_t glyphsOf(std::string_view text);

    void beginpage();
    void closepage();
    void appendRuns(std::span<const GlyphRef> glyphs);
    // movesOn: more glyphs follow on the row, from where these end.
    void appendPlaced(std::span<const GlyphRef> glyphs, std::span<const GlyphPlacement> placements,
                      bool movesOn = false);
    void appendStyledRuns(std::span<const GlyphRef> glyphs, std::span<const TextStyle> styles,
                          std::span<const GlyphPlacement> placements, std::int64_t indent);
    const std::string& fontSelection(std::uint16_t font);
    const std::string& scaling(std::int64_t room, std::int64_t advance);

    PdfWriter& writer_;
    DocState& state_;
    GlyphSource& glyphs_;
    std::optional<std::int64_t> streamstart_;
    std::int64_t fontobj_ = 0;   // the font selected in the open text object, counted from 0
    OutputBuffer line_;          // reused for every shown-text line
    std::vector<GlyphRef> footer_;  // also the glyphs of a decoration's text
    std::vector<GlyphPlacement> footerplacements_;  // theirs, where the arranger placed them
    DecorArranger* arranger_ = nullptr;
    std::vector<std::string> selections_;  // "/Fn size Tf" of each font, made once
    std::int64_t scaledpercent_ = -1;      // the last scaling asked for, and its text
    std::string scalingtext_;
    bool numbernext_ = false;             // the next piece begins an input line
    std::span<const TextStyle> styles_;
    std::array<std::string, 10> digits_;  // the line numbers' digits as codes, once they are known
    std::uint16_t digitsfont_ = 0;
    std::string digitsselection_;
    void prepareDigits();
};

}  // namespace brevund
