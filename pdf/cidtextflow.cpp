#include "pdf/cidtextflow.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "pdf/cidfontobjects.h"
#include "pdf/numbertext.h"
#include "pdf/styledtext.h"
#include "pdf/utf8.h"

namespace brevund {

namespace {

// Each byte as a literal string holds it: itself, or a backslash and the byte or letter for it.
struct EscapedByte {
    char text[2];
    std::uint8_t length;
};

constexpr std::array<EscapedByte, 256> escapedBytes = [] {
    std::array<EscapedByte, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        table[byte] = {{static_cast<char>(byte), 0}, 1};
    for (char byte : {'(', ')', '\\'})
        table[static_cast<unsigned char>(byte)] = {{'\\', byte}, 2};
    table['\r'] = {{'\\', 'r'}, 2};  // a reader would take a bare line end in a string for one LF
    table['\n'] = {{'\\', 'n'}, 2};
    return table;
}();

// Writes byte at out escaped, with no branch on which bytes need it: two bytes always go, and out
// moves past those that count. Returns the end of what it wrote.
inline char* putByte(char* out, unsigned char byte)
{
    const EscapedByte& escaped = escapedBytes[byte];
    std::memcpy(out, escaped.text, 2);
    return out + escaped.length;
}

// A glyph's code as a literal string holds it: its two bytes, each escaped where it must be.
struct EscapedCode {
    char text[4];
    std::uint32_t length;
};

// Every code's, made once: one copy a glyph in place of two bytes' work.
const std::vector<EscapedCode>& escapedCodes()
{
    static const std::vector<EscapedCode> table = [] {
        std::vector<EscapedCode> codes(0x10000);
        for (unsigned code = 0; code < codes.size(); ++code) {
            char* const end = putByte(putByte(codes[code].text, static_cast<unsigned char>(code >> 8)),
                                      static_cast<unsigned char>(code & 0xFF));
            codes[code].length = static_cast<std::uint32_t>(end - codes[code].text);
        }
        return codes;
    }();
    return table;
}

// The codes of glyphs into out, escaped.
void appendCodes(OutputBuffer& out, std::span<const GlyphRef> glyphs)
{
    const EscapedCode* const codes = escapedCodes().data();
    char* at = out.grow(4 * glyphs.size());  // at most two bytes for each of the two bytes of a code
    for (const GlyphRef& glyph : glyphs) {
        const EscapedCode& code = codes[glyph.code];
        std::memcpy(at, code.text, 4);
        at += code.length;
    }
    out.shrink(static_cast<std::size_t>(at - out.data()));
}
void appendCodes(std::string& out, std::span<const GlyphRef> glyphs)
{
    OutputBuffer codes;
    appendCodes(codes, glyphs);
    out += codes.view();
}

std::string fontName(std::int64_t font) { return "/F" + numberText(font + 1); }

}  // namespace

void CidTextFlow::begin()
{
    DocState& s = state_;
    writer_.writeheader();
    writer_.writeinfo();
    s.objcount += 1;
    s.catalogobj = s.objcount;
    s.objcount += 1;
    s.pagesobj = s.objcount;
    s.objcount += 1;
    s.resourcesobj = s.objcount;  // written after the last page, when the fonts are known
    beginpage();
}

void CidTextFlow::beginpage()
{
    streamstart_ = writer_.beginpage();  // selects /F1, the first font
    if (!streamstart_)
        throw std::runtime_error("The page could not be begun.");
    fontobj_ = 0;
    state_.pageline = 0;
}

void CidTextFlow::prepareDigits()
{
    // The digits come from one font: the one that has 0 has them all.
    if (digits_[0].empty() && writer_.numbered()) {
        for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
            const GlyphRef glyph = glyphs_.glyph(digit);
            appendCodes(digits_[digit - U'0'], std::span<const GlyphRef>(&glyph, 1));
        }
        digitsfont_ = glyphs_.glyph(U'0').font;
        digitsselection_ = fontSelection(digitsfont_);
    }
}

void CidTextFlow::closepage()
{
    if (writer_.numbered()) {
        prepareDigits();
        writer_.writelinenumbers(digits_, digitsselection_);
        fontobj_ = digitsfont_;
    }
    if (writer_.wrapmarkers())
        writer_.writewrapmarkers();
    writer_.writeunderlines();
    if (!writer_.drawsPageNumber()) {
        writer_.endpage(*streamstart_);
        return;
    }
    const DocState& s = state_;
    footer_.clear();
    std::int32_t width = 0;
    for (char digit : numberText(s.pagecount)) {
        footer_.push_back(glyphs_.glyph(static_cast<char32_t>(digit)));
        width += footer_.back().advance;
    }
    writer_.writeline("1 0 0 1 " + numberText(writer_.footerx(1, width)) + " " + numberText(writer_.footery()) + " Tm");
    line_.clear();
    appendRuns(footer_);
    writer_.writeline(line_);
    writer_.endpage(*streamstart_);
}

void CidTextFlow::newpage()
{
    closepage();
    beginpage();
}

void CidTextFlow::writepiece(std::span<const GlyphRef> glyphs, std::int64_t indent, bool goesOn,
                             std::span<const GlyphPlacement> placements)
{
    if (state_.pageline >= state_.linesperpage) {
        prepareDigits();
        if (writer_.nextcolumn(digits_, digitsselection_)) {
            if (writer_.numbered())
                fontobj_ = digitsfont_;
        } else {
            newpage();
        }
    }
    if (numbernext_)
        numbernext_ = false;
    else if (writer_.numbered())
        writer_.continuationrow();
    writer_.rowwritten();
    line_.clear();
    line_ += "T*";
    if (indent > 0)
        line_ += " [" + numberText(-indent) + "] TJ";
    if (!styles_.empty())
        appendStyledRuns(glyphs, styles_, placements, indent);
    else if (placements.empty())
        appendRuns(glyphs);
    else
        appendPlaced(glyphs, placements);
    styles_ = {};
    writer_.writeline(line_);
    if (goesOn && writer_.wrapmarkers())
        writer_.wrappedrow();
    state_.pageline += 1;
}

// Each stretch of glyphs of one font as strings, selecting the font where it changes. Glyphs whose room
// differs from their advance (on a monospace grid: a wide character, a glyph from a fallback font) are
// drawn together, fitted to the room they take together: no gap opens between them for a reader to
// take for a space, and the next column starts where the grid has it.
void CidTextFlow::appendRuns(std::span<const GlyphRef> glyphs)
{
    using namespace std::string_view_literals;
    const auto put = [this](std::string_view text) { line_.append(text); };
    // What follows an operator or an operand is set apart from it by a space.
    const auto apart = [&] {
        if (!line_.empty())
            line_ += ' ';
    };
    const std::size_t size = glyphs.size();
    for (std::size_t at = 0; at < size;) {
        const std::uint16_t font = glyphs[at].font;
        if (font != fontobj_) {
            apart();
            put(fontSelection(font));
            fontobj_ = font;
        }
        while (at < size && glyphs[at].font == font) {
            const std::size_t from = at;
            while (at < size && glyphs[at].font == font && glyphs[at].room == glyphs[at].advance)
                ++at;
            if (at > from) {
                apart();
                line_ += '(';
                appendCodes(line_, glyphs.subspan(from, at - from));
                put(") Tj"sv);
            }
            const std::size_t off = at;
            std::int64_t room = 0;
            std::int64_t advance = 0;
            while (at < size && glyphs[at].font == font && glyphs[at].room != glyphs[at].advance) {
                room += glyphs[at].room;
                advance += glyphs[at].advance;
                ++at;
            }
            if (at == off)
                continue;
            const std::span<const GlyphRef> placed = glyphs.subspan(off, at - off);
            // Fitted to their room by horizontal scaling (Tz scales the advances too, so the pen ends where
            // the room does): narrowed as far as it takes, widened by at most a quarter, which brings an
            // ideograph to its two columns. A glyph much narrower than its room is centred in it instead.
            if (advance > 0 && room * 4 <= advance * 5) {
                put(scaling(room, advance));
                put(" ("sv);
                appendCodes(line_, placed);
                put(") Tj 100 Tz"sv);
            } else {
                // A TJ number moves the next glyph left by that many thousandths of the size.
                const std::int64_t before = (room - advance) / 2;
                apart();
                line_ += '[';
                put(numberText(-before));
                put(" ("sv);
                appendCodes(line_, placed);
                put(") "sv);
                put(numberText(before - (room - advance)));
                put("] TJ"sv);
            }
        }
    }
}

// " percent Tz" for glyphs of advance drawn in room: most lines ask for the same few, such as an
// ideograph's two cells, so the last one is kept.
const std::string& CidTextFlow::scaling(std::int64_t room, std::int64_t advance)
{
    const std::int64_t percent = room * 1000000 / advance;
    if (percent != scaledpercent_) {
        scaledpercent_ = percent;
        scalingtext_ = " " + numberText(Fixed4{percent}) + " Tz";
    }
    return scalingtext_;
}

// Each glyph where its placement puts it, by the numbers of TJ arrays between glyphs; a rise by Ts
// around the glyphs raised alike; a cluster whose glyphs do not map back to its text inside a marked
// span that gives it (/ActualText), so that readers take the text in its own order.
void CidTextFlow::appendPlaced(std::span<const GlyphRef> glyphs, std::span<const GlyphPlacement> placements,
                               bool movesOn)
{
    bool open = false;      // a TJ array is open
    std::int64_t move = 0;  // how far right the pen still has to go, thousandths of the size
    std::int32_t rise = 0;
    std::size_t spanEnd = 0;  // the end of the open /ActualText span; 0: none
    std::size_t scaledEnd = 0;  // the end of the glyphs widened together; 0: none
    const auto close = [&] {
        if (open)
            line_ += "] TJ";
        open = false;
    };
    // The pen's pending move, made before the horizontal scaling changes under it.
    const auto moveNow = [&] {
        if (move != 0)
            line_ += (open ? "" : " [") + numberText(-move) + "]" + (open ? " TJ" : " TJ");
        else
            close();
        open = false;
        move = 0;
    };
    for (std::size_t at = 0; at < glyphs.size(); ++at) {
        const GlyphRef& glyph = glyphs[at];
        const GlyphPlacement& place = placements[at];
        if (place.spanGlyphs > 0 && spanEnd == 0) {
            close();
            line_ += " /Span <</ActualText <FEFF";
            for (char32_t c : place.actualText) {
                static const char hex[] = "0123456789ABCDEF";
                const auto unit = [&](unsigned value) {
                    for (int shift = 12; shift >= 0; shift -= 4)
                        line_ += hex[(value >> shift) & 0xF];
                };
                if (c < 0x10000) {
                    unit(c);
                } else {
                    unit(0xD800 + ((c - 0x10000) >> 10));
                    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
                }
            }
            line_ += ">>> BDC";
            spanEnd = at + place.spanGlyphs;
        }
        if (place.scaledGlyphs > 0 && scaledEnd == 0) {
            moveNow();
            line_ += " " + numberText(place.scaled) + " Tz";
            scaledEnd = at + place.scaledGlyphs;
        }
        if (glyph.font != fontobj_) {
            close();
            line_ += " " + fontSelection(glyph.font);
            fontobj_ = glyph.font;
        }
        if (place.rise != rise) {
            close();
            rise = place.rise;
            line_ += " " + numberText(Fixed4{std::int64_t{rise} * state_.fontsize.scaled / 1000}) + " Ts";
        }
        if (!open)
            line_ += " [";
        open = true;
        move += place.lead + place.shift;
        if (move != 0)
            line_ += numberText(-move) + " ";
        line_ += "(";
        appendCodes(line_, std::span<const GlyphRef>(&glyph, 1));
        line_ += ")";
        move = std::int64_t{glyph.room} - place.lead - place.shift - glyph.advance;
        if (scaledEnd != 0 && at + 1 == scaledEnd) {
            moveNow();
            line_ += " 100 Tz";
            scaledEnd = 0;
        }
        if (spanEnd != 0 && at + 1 == spanEnd) {
            close();
            line_ += " EMC";
            spanEnd = 0;
        }
    }
    // A run of another style may end these glyphs inside a stretch widened together, or a span.
    if (scaledEnd != 0) {
        moveNow();
        line_ += " 100 Tz";
    }
    if (spanEnd != 0) {
        close();
        line_ += " EMC";
    }
    if (rise != 0) {
        close();
        line_ += " 0 Ts";
    }
    // The pen ends where the line's room does: the next text starts from the line's start anyway,
    // but a run of another style goes on from there.
    if (movesOn)
        moveNow();
    close();
}

// Each run of one style in it, bold drawn by stroking the outlines too, and the row ended plain.
void CidTextFlow::appendStyledRuns(std::span<const GlyphRef> glyphs, std::span<const TextStyle> styles,
                                   std::span<const GlyphPlacement> placements, std::int64_t indent)
{
    TextStyle drawn = plainStyle;
    std::int64_t x = indent;
    for (std::size_t at = 0; at < glyphs.size();) {
        const TextStyle style = styles[at];
        std::size_t end = at;
        std::int64_t width = 0;
        for (; end < glyphs.size() && styles[end] == style; ++end)
            width += glyphs[end].room;
        line_ += styleOperators(drawn, style, "", "", state_.fontsize);
        drawn = style;
        if (placements.empty())
            appendRuns(glyphs.subspan(at, end - at));
        else
            appendPlaced(glyphs.subspan(at, end - at), placements.subspan(at, end - at), end < glyphs.size());
        if ((style & styleUnderline) != 0)
            writer_.underline(x, x + width, style);
        x += width;
        at = end;
    }
    line_ += styleOperators(drawn, plainStyle, "", "", state_.fontsize);
}

const std::string& CidTextFlow::fontSelection(std::uint16_t font)
{
    while (selections_.size() <= font)
        selections_.push_back(fontName(static_cast<std::int64_t>(selections_.size())) + " " + numberText(state_.fontsize) + " Tf");
    return selections_[font];
}

void CidTextFlow::nextfile()
{
    closepage();
    if (writer_.decorated())
        writer_.writedecorations(*this);
    writer_.restartlinenumbers();
    beginpage();
}

void CidTextFlow::end()
{
    closepage();
    if (writer_.decorated())
        writer_.writedecorations(*this);
}

std::string CidTextFlow::begintext()
{
    fontobj_ = -1;  // a new stream has no font yet: the first run selects its own
    return "BT\r";
}

std::int64_t CidTextFlow::glyphsOf(std::string_view text)
{
    footer_.clear();
    footerplacements_.clear();
    if (arranger_ != nullptr) {
        if (const std::optional<std::int64_t> width = arranger_->arrange(text, footer_, footerplacements_))
            return *width;
    }
    std::int64_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            continue;  // controls are not drawn, as on the page
        GlyphRef glyph = glyphs_.glyph(c);
        if (glyph.font == GlyphRef::invisible)
            continue;  // joiners, bidi marks, soft hyphens: nothing to draw
        glyph.room = glyph.advance;
        footer_.push_back(glyph);
        width += glyph.advance;
    }
    return width;
}

std::int64_t CidTextFlow::width(std::string_view text)
{
    return glyphsOf(text);
}

std::string CidTextFlow::show(std::string_view text)
{
    glyphsOf(text);
    line_.clear();
    if (footerplacements_.empty())
        appendRuns(footer_);
    else
        appendPlaced(footer_, footerplacements_);
    return std::string(line_.view());
}

void CidTextFlow::finish(const std::vector<EmbeddedFont>& fonts)
{
    DocState& s = state_;

    std::int64_t next = s.objcount + 1;
    std::string names = "  /Font <<";
    for (std::size_t font = 0; font < fonts.size(); ++font) {
        names += " " + fontName(static_cast<std::int64_t>(font)) + " " + numberText(next) + " 0 R";
        next += cidFontObjectCount(fonts[font]);
    }
    s.objoffsets.set(s.resourcesobj, s.filepos);
    writer_.writeline(numberText(s.resourcesobj) + " 0 obj");
    writer_.writeline("<<");
    writer_.writeline(names + " >>");
    writer_.writeline("  /ProcSet [ /PDF /Text ]");
    writer_.writeline(">>");
    writer_.writeline("endobj");
    for (const EmbeddedFont& font : fonts)
        writeCidFont(writer_, s, font);
    writer_.endpdf();
}

}  // namespace brevund
