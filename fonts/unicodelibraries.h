// What txt2pdf's default reading needs from HarfBuzz, fontconfig, ICU's normaliser and libunibreak,
// behind one narrow interface. The programs open these libraries only when a conversion needs them:
// txt2pdf loads them as a module of its own on first use (fonts/moduleloader.cpp); the tests and the
// fuzz target link the same code in (fonts/linkedlibraries.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/embeddedfont.h"

namespace brevund {

// One glyph that shaping gave, in thousandths of an em. Positions are rounded from the run's start,
// so that they never drift from where HarfBuzz put them.
struct ShapedGlyph {
    GlyphRef ref;                // font, code, and the glyph's own width (its /W entry)
    std::uint32_t cluster = 0;   // the index in the text of the first character of its cluster
    std::int32_t advance = 0;    // how far the pen moves after it
    std::int32_t shift = 0;      // the glyph moved right from the pen, and up
    std::int32_t rise = 0;
    bool mapsBack = false;       // its code's /ToUnicode text is its whole cluster's
};

// How a character reaches the page: one glyph from the font's character map, or shaped with its
// neighbours: a letter of a script whose glyphs join, reorder or stack (Shaped), a spacing vowel sign
// that belongs to the letter before it (ShapedSign), or a combining mark that takes no column of its
// own (ShapedMark).
enum class Shaping : std::uint8_t { Simple, Shaped, ShapedSign, ShapedMark };

// The fonts of one conversion: the font asked for, then fontconfig's fallbacks for the characters it
// lacks, each fallback its own font resource.
class Fonts : public GlyphSource {
public:
    // Finds a font for each character; returns those no installed font has.
    virtual std::vector<char32_t> resolve(const std::vector<char32_t>& characters) = 0;
    // Draws c as the first font's .notdef glyph under a code of its own, so that the text keeps c
    // (c is one resolve returned).
    virtual void drawAsNotdef(char32_t c) = 0;
    // Draws nothing for c: glyph(c) gives a GlyphRef whose font is GlyphRef::invisible.
    virtual void drawNothing(char32_t c) = 0;
    // glyph(mirroredImage | c) draws image's glyph under a code of its own that stands for c, as a
    // right-to-left run draws c (image is one resolve found).
    static constexpr char32_t mirroredImage = 0x80000000U;
    virtual void drawMirrored(char32_t c, char32_t image) = 0;
    // Shapes text[start, end), which font draws, with the text around it as context (Arabic joining);
    // appends its glyphs in the order they are drawn from left to right. Script and direction are
    // HarfBuzz's guess from the text; the invisible characters among it shape but draw nothing.
    virtual void shape(std::uint16_t font, std::u32string_view text, std::size_t start, std::size_t end,
                       std::vector<ShapedGlyph>& glyphs) = 0;
    // True when some font used has CFF outlines: its program is embedded as OpenType.
    virtual bool usesCff() const = 0;
    // The advance that every printable ASCII glyph of the first font shares, in thousandths of an em,
    // where it is a monospace font; nothing for a proportional one.
    virtual std::optional<std::int32_t> cellWidth() const = 0;
    // Every font resource, each subset to the codes drawn with it, /F1 first.
    virtual std::vector<EmbeddedFont> subsetFonts() const = 0;
};

class UnicodeLibraries {
public:
    // The first font is fontFile when given, else the best match for fontName's family. Throws
    // std::runtime_error when no font is found or the file cannot be read.
    virtual std::unique_ptr<Fonts> openFonts(const std::string& fontName, const std::string& fontFile) = 0;
    // The same family's bold face, with fallbacks of their own, for bold text. Throws as openFonts does.
    virtual std::unique_ptr<Fonts> openBoldFonts(const std::string& fontName) = 0;
    // Composes the UTF-8 line (NFC); true when that changed it.
    virtual bool compose(std::string& line) = 0;
    // Sizes breaks to line: breaks[i] is 1 where Unicode line breaking allows a break after line[i], else 0.
    virtual void breakOpportunities(const std::u32string& line, std::vector<char>& breaks) = 0;
    // True for the code points that a page never draws (Default_Ignorable_Code_Point): joiners, bidi
    // marks and controls, variation selectors, tags, the soft hyphen, U+FEFF.
    virtual bool isDefaultIgnorable(char32_t c) = 0;
    // The Unicode name of c's script ("Malayalam", "Han", "Common" for symbols and punctuation); empty
    // for combining marks that take their base's script, private use and unassigned code points.
    virtual std::string scriptName(char32_t c) = 0;
    // Whether c goes through shaping, and how it sits in its cluster.
    virtual Shaping shaping(char32_t c) = 0;
    // True for the pictographs drawn as emoji (Extended_Pictographic).
    virtual bool isPictographic(char32_t c) = 0;
    // True for the letters written from right to left (bidi class R or AL: Hebrew, Arabic, ...).
    virtual bool isRightToLeft(char32_t c) = 0;
    // True when the paragraph's first strong letter is written from right to left.
    virtual bool rightToLeftParagraph(const std::u32string& paragraph) = 0;
    // The characters of one line of a paragraph in the order they are drawn from left to right, by the
    // Unicode bidirectional algorithm: order[i] is the index in line of the character drawn i-th, and
    // mirrored[i] what it is drawn as where it is mirrored (a bracket in a right-to-left run), else 0.
    virtual void visualOrder(const std::u32string& line, bool rightToLeft, std::vector<std::size_t>& order,
                             std::vector<char32_t>& mirrored) = 0;
    // The character that c is drawn as in a right-to-left run ("(" for ")"); c where it has none.
    virtual char32_t mirror(char32_t c) = 0;

protected:
    ~UnicodeLibraries() = default;  // the libraries live as long as the program
};

// The libraries, opened on the first call (from any thread). Throws std::runtime_error, naming what
// could not be opened and why, on this and every later call when they cannot be opened.
UnicodeLibraries& unicodeLibraries();

}  // namespace brevund

// The module's one entry point. Its name carries the interface's version, so that a module left over
// from another version fails to load with a clear message instead of being called wrongly.
extern "C" brevund::UnicodeLibraries* brevund_unicode_libraries_v4();
