// Characters that no installed font draws, and those that a page never draws, in the default reading,
// held against the real readers: what is drawn (mutool's glyphs), what comes back (pdftotext), and the
// one summary on stderr.
#include <filesystem>
#include <regex>

#include "readers.h"

namespace brevund::testing {

namespace {

struct Glyph {
    std::string unicode;  // as mutool's ToUnicode lookup gives it, UTF-8
    std::string gid;
    std::string y;        // the baseline
};

std::vector<Glyph> drawnGlyphs(const std::string& pdf)
{
    static const std::regex glyph("<g unicode=\"([^\"]*)\" glyph=\"([^\"]+)\" x=\"[^\"]*\" y=\"([^\"]*)\"");
    std::vector<Glyph> glyphs;
    const std::string trace = runProcess({"mutool", "trace", pdf}).out;
    for (auto at = std::sregex_iterator(trace.begin(), trace.end(), glyph); at != std::sregex_iterator(); ++at)
        glyphs.push_back({(*at)[1], (*at)[2], (*at)[3]});
    return glyphs;
}

// True when an installed font with outlines has c, so that it is not missing here.
bool outlineFontHas(unsigned c)
{
    char pattern[64];
    std::snprintf(pattern, sizeof pattern, ":charset=%x:outline=true", c);
    return !runProcess({"fc-list", pattern, "file"}).out.empty();
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// U+10FFF0 and on: private use, which no font draws.
std::string privateUse(unsigned offset)
{
    const unsigned c = 0x10FFF0 + offset;
    std::string bytes = "\xF4";
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
    return bytes;
}

struct GlyphCase {
    const char* name;
    std::string text;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> said;      // what stderr holds, in this order ({IN} is the input); none: silent
    std::vector<std::string> notSaid;
    std::string back;                   // pdftotext's text of the page, less its page number
    std::vector<std::string> boxes;     // characters drawn as .notdef, each keeping itself
    std::vector<std::string> unseen;    // characters no glyph stands for
    unsigned skipWhenDrawn = 0;         // a character that a font installed here may draw
};

const std::string malayalam = "\xE0\xB4\xAE\xE0\xB4\xB2\xE0\xB4\xAF\xE0\xB4\xBE\xE0\xB4\xB3\xE0\xB4\x82";
const std::string zwj = "\xE2\x80\x8D", zwnj = "\xE2\x80\x8C", lrm = "\xE2\x80\x8E", rlm = "\xE2\x80\x8F";
const std::string rle = "\xE2\x80\xAB", pdf = "\xE2\x80\xAC", lri = "\xE2\x81\xA6", pdi = "\xE2\x81\xA9";
const std::string vs16 = "\xEF\xB8\x8F", tagA = "\xF3\xA0\x81\xA1", cancelTag = "\xF3\xA0\x81\xBF";
const std::string bom = "\xEF\xBB\xBF", shy = "\xC2\xAD", aMacron = "\xC4\x80";
const std::string tangsa = "\xF0\x96\xA9\xB0\xF0\x96\xA9\xB1\xF0\x96\xA9\xB2";  // U+16A70 to U+16A72
const std::string melting = "\xF0\x9F\xAB\xA0";  // U+1FAE0, newer than DejaVu's emoji
const std::string grinning = "\xF0\x9F\x98\x80";  // U+1F600, which DejaVu Sans has

}  // namespace

class MissingGlyphs : public ConversionInFolder {
protected:
    std::string named(std::string text) const
    {
        for (auto at = text.find("{IN}"); at != std::string::npos; at = text.find("{IN}", at + in.size()))
            text.replace(at, 4, in);
        return text;
    }
};

TEST_F(MissingGlyphs, EachCaseIsDrawnSaidAndGivenBackAsItShould)
{
    std::string manyPlaces;
    for (unsigned i = 0; i < 8; ++i)
        manyPlaces += "x" + privateUse(i) + " " + privateUse(i) + "\n";

    const GlyphCase cases[] = {
        {"Malayalam letters in a name, by default", "Name: " + malayalam + " ok\n", {}, 0,
         {"txt2pdf: {IN}: no installed font draws 6 characters of the text, in 6 places; they are drawn as "
          "empty boxes and kept in the text layer:\n{IN}:1:7: U+0D2E '\xE0\xB4\xAE'\n{IN}:1:8: U+0D32",
          "\n... and 1 more character.\nInstall fonts-noto-core (Malayalam) to draw them.\n"},
         {"--missing=replace converts"},
         "Name: " + malayalam + " ok\n",
         {"\xE0\xB4\xAE", "\xE0\xB4\xB2", "\xE0\xB4\xAF", "\xE0\xB4\xBE", "\xE0\xB4\xB3", "\xE0\xB4\x82"}, {}, 0x0D2E},
        // Where fonts-noto-core draws Malayalam, a script newer than it stands for one that no font draws.
        {"Tangsa letters in a name, by default", "Name: " + tangsa + " ok\n", {}, 0,
         {"txt2pdf: {IN}: no installed font draws 3 characters of the text, in 3 places; they are drawn as "
          "empty boxes and kept in the text layer:\n{IN}:1:7: U+16A70 '\xF0\x96\xA9\xB0'\n{IN}:1:8: U+16A71"},
         {"--missing=replace converts"},
         "Name: " + tangsa + " ok\n",
         {"\xF0\x96\xA9\xB0", "\xF0\x96\xA9\xB1", "\xF0\x96\xA9\xB2"}, {}, 0x16A70},
        {"eight characters in sixteen places: five shown, no font package for private use", manyPlaces,
         {"--missing=replace"}, 0,
         {"no installed font draws 8 characters of the text, in 16 places;", "{IN}:1:2: U+10FFF0",
          "{IN}:5:2: U+10FFF4 '" + privateUse(4) + "'\n... and 3 more characters.\n"},
         {"{IN}:6:2", "Install"}, manyPlaces, {privateUse(0), privateUse(7)}, {}},
        // Readers leave a CFF font's codes past its last glyph blank: a TrueType font draws the box.
        {"a first font with CFF outlines", "x" + privateUse(1) + "\n",
         {"--font-file", "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf"}, 0,
         {"no installed font draws 1 character of the text, in 1 place;"}, {}, "x" + privateUse(1) + "\n",
         {privateUse(1)}, {}},
        {"--missing=error refuses with the same summary", "ok\nab" + privateUse(13) + " and " + privateUse(13) + "\n",
         {"--missing", "error"}, 1,
         {"txt2pdf: {IN}: no installed font draws 1 character of the text, in 2 places:\n"
          "{IN}:2:3: U+10FFFD '" + privateUse(13) + "'\n"
          "--missing=replace converts the file all the same, drawing them as empty boxes.\n"},
         {"kept in the text layer"}, "", {}, {}},
        {"an emoji only a bitmap font may have is missing, never embedded from it", "x " + melting + " melt\n", {}, 0,
         {"U+1FAE0", "Install an emoji font with outlines such as fonts-symbola (emoji) to draw them.\n"}, {},
         "x " + melting + " melt\n", {melting}, {}, 0x1FAE0},
        // The check for outlines passes over bitmap fonts only: an emoji with outlines is still drawn.
        {"an emoji that a font with outlines has is drawn from that font", "x " + grinning + "\n", {"--missing=error"}, 0,
         {}, {}, "x " + grinning + "\n", {}, {}},
        {"joiners, bidi marks and controls, a variation selector, tags and a byte-order mark are not drawn",
         aMacron + " a" + zwj + "b" + zwnj + "c" + lrm + "d" + rlm + "e " + rle + "f" + pdf + " " + lri + "g" + pdi
             + " h" + vs16 + " i" + tagA + cancelTag + " j" + bom + "k\n",
         {"--missing=error"}, 0, {}, {},
         aMacron + " abcde f g h i jk\n", {}, {zwj, zwnj, lrm, rlm, rle, pdf, lri, pdi, vs16, tagA, cancelTag, bom}},
        {"a tag character alone is not missing", aMacron + " " + tagA + "\n", {"--missing=error"}, 0, {}, {},
         aMacron + "\n", {}, {tagA}},
        {"a soft hyphen within a line is not drawn", aMacron + " co" + shy + "operate\n", {}, 0, {}, {},
         aMacron + " cooperate\n", {}, {shy, "-"}},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skipWhenDrawn != 0 && outlineFontHas(c.skipWhenDrawn)) {
            // Said apart from gtest's own skip, which would mark the whole table skipped.
            std::printf("[ LEFT OUT ] case '%s': an installed font draws U+%04X, which the case needs missing\n",
                        c.name, c.skipWhenDrawn);
            continue;
        }
        std::filesystem::remove(out);
        const ProcessResult result = convert(c.text, c.options);
        EXPECT_EQ(result.status, c.status) << result.err;
        std::size_t from = 0;
        for (const std::string& said : c.said) {
            const std::size_t at = result.err.find(named(said), from);
            EXPECT_NE(at, std::string::npos) << "stderr lacks: " << named(said) << "\nstderr: " << result.err;
            from = at == std::string::npos ? from : at;
        }
        if (c.said.empty()) {
            EXPECT_EQ(result.err, "");
        }
        for (const std::string& notSaid : c.notSaid)
            EXPECT_EQ(result.err.find(named(notSaid)), std::string::npos) << result.err;
        if (c.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        expectSoundPdf(out);
        std::string back = pdftotext(out);
        back = back.substr(0, back.find("\n\n"));  // the page number follows the text
        EXPECT_EQ(back + "\n", c.back);
        const std::vector<Glyph> glyphs = drawnGlyphs(out);
        for (const std::string& box : c.boxes) {
            const auto drawn = std::find_if(glyphs.begin(), glyphs.end(), [&](const Glyph& g) { return g.unicode == box; });
            ASSERT_NE(drawn, glyphs.end()) << box << " has no glyph";
            EXPECT_EQ(drawn->gid, "0") << box;
        }
        for (const std::string& unseen : c.unseen)
            EXPECT_TRUE(std::none_of(glyphs.begin(), glyphs.end(), [&](const Glyph& g) { return g.unicode == unseen; }))
                << unseen << " is drawn";
        const std::string fonts = runProcess({"pdffonts", out}).out;
        EXPECT_EQ(fonts.find("Color"), std::string::npos) << fonts;
    }
}

// Only where the line breaks after a soft hyphen does it show, as a hyphen; nowhere else.
TEST_F(MissingGlyphs, ASoftHyphenShowsAsAHyphenOnlyWhereTheLineBreaksAfterIt)
{
    // Letters without spaces: the soft hyphens are the only places to break. A short line after them
    // takes the way of lines that fit.
    const std::string word = "abcdefghi";
    for (const std::string& first : {aMacron, std::string("x")}) {
        SCOPED_TRACE(first == aMacron ? "embedded font" : "standard font");
        ASSERT_EQ(convert(first + repeated(word + shy, 30) + "end\nshort" + shy + "line\n").status, 0);
        expectSoundPdf(out);
        // The drawn lines, from mutool's glyphs: pdftotext joins a word hyphenated across lines.
        std::vector<std::string> lines;
        std::string y;
        for (const Glyph& glyph : drawnGlyphs(out)) {
            if (glyph.y != y)
                lines.emplace_back();
            y = glyph.y;
            lines.back() += glyph.unicode;
        }
        ASSERT_GE(lines.size(), 5U) << "the line wraps";
        lines.pop_back();  // the page number
        EXPECT_EQ(lines.back(), "shortline");
        lines.pop_back();
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            const bool last = i + 1 == lines.size();
            EXPECT_EQ(lines[i].back() == '-', !last);
            EXPECT_EQ(lines[i].find('-'), last ? std::string::npos : lines[i].size() - 1) << "no hyphen mid-line";
            joined += last ? lines[i] : lines[i].substr(0, lines[i].size() - 1);
        }
        EXPECT_EQ(joined, first + repeated(word, 30) + "end");
    }
}

// A font of bitmaps only (colour emoji) draws nothing in a PDF: asked for by name or file, it is refused.
TEST_F(MissingGlyphs, AFontOfBitmapsOnlyIsRefused)
{
    const std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    if (!std::filesystem::exists(emoji))
        GTEST_SKIP() << emoji << " is not installed (fonts-noto-color-emoji)";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--font-file", emoji}, std::vector<std::string>{"--font", "Noto Color Emoji"}}) {
        SCOPED_TRACE(options[0]);
        const ProcessResult result = convert("x " + melting + "\n", options);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "txt2pdf: The font '" + emoji + "' has bitmaps only, no outlines, which a PDF cannot draw.\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace brevund::testing
