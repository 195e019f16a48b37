// Complex scripts in the default reading, held against HarfBuzz's own hb-shape for the same font and
// text: the glyphs mutool finds on the page and their places, and the text pdftotext gives back.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <regex>

#include "readers.h"

namespace brevund::testing {

namespace {

const std::string notoFolder = "/usr/share/fonts/truetype/noto/";

struct Placed {
    std::string gid;
    double x = 0;  // the glyph's origin, in points
    double y = 0;
};

// The font's units per em, from its 'head' table.
unsigned unitsPerEm(const std::string& fontFile)
{
    const std::string font = readFile(fontFile);
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(font.at(at)) << 8 | static_cast<unsigned char>(font.at(at + 1)));
    };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    for (unsigned table = 0; table < u16(4); ++table)
        if (font.compare(12 + 16 * table, 4, "head") == 0)
            return u16(u32(12 + 16 * table + 8) + 18);
    return 0;
}

// hb-shape's glyphs for text in fontFile at size points, each at its origin from the pen's start.
std::vector<Placed> hbShape(const std::string& fontFile, const std::string& text, double size, const TempDir& temp)
{
    const std::string textFile = temp.path("hb-text.txt");
    writeFile(textFile, text);
    const ProcessResult result =
        runProcess({"hb-shape", "--no-glyph-names", "--no-clusters", "--text-file=" + textFile, fontFile});
    EXPECT_EQ(result.status, 0) << result.err;
    const double scale = size / unitsPerEm(fontFile);
    static const std::regex glyph("([0-9]+)(?:@(-?[0-9]+),(-?[0-9]+))?\\+(-?[0-9]+)");
    std::vector<Placed> glyphs;
    double pen = 0;
    for (auto at = std::sregex_iterator(result.out.begin(), result.out.end(), glyph); at != std::sregex_iterator(); ++at) {
        const double dx = (*at)[2].matched ? std::stod((*at)[2]) : 0, dy = (*at)[3].matched ? std::stod((*at)[3]) : 0;
        glyphs.push_back({(*at)[1], (pen + dx) * scale, dy * scale});
        pen += std::stod((*at)[4]);
    }
    return glyphs;
}

// Every glyph mutool finds in the PDF, in the order it is drawn.
std::vector<Placed> tracedGlyphs(const std::string& pdf)
{
    static const std::regex glyph("<g unicode=\"[^\"]*\" glyph=\"([^\"]*)\" x=\"([^\"]*)\" y=\"([^\"]*)\"");
    const std::string trace = runProcess({"mutool", "trace", pdf}).out;
    std::vector<Placed> glyphs;
    for (auto at = std::sregex_iterator(trace.begin(), trace.end(), glyph); at != std::sregex_iterator(); ++at)
        glyphs.push_back({(*at)[1], std::stod((*at)[2]), std::stod((*at)[3])});
    return glyphs;
}

// The glyphs on the first line drawn of the PDF's first page, left to right as drawn.
std::vector<Placed> drawnOnFirstLine(const std::string& pdf)
{
    std::vector<Placed> glyphs;
    for (const Placed& placed : tracedGlyphs(pdf))
        if (glyphs.empty() || std::abs(placed.y - glyphs.front().y) < 8)  // marks stay near their line
            glyphs.push_back(placed);
    return glyphs;
}

// The glyphs on the topmost line of the page, where a header stands, left to right.
std::vector<Placed> drawnOnTopLine(const std::string& pdf)
{
    const std::vector<Placed> all = tracedGlyphs(pdf);
    double top = -1e9;  // mutool gives the page's own coordinates, which grow upwards
    for (const Placed& placed : all)
        top = std::max(top, placed.y);
    std::vector<Placed> line;
    for (const Placed& placed : all)
        if (placed.y > top - 8)  // marks stay near their line
            line.push_back(placed);
    std::sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    return line;
}

// The text in NFC, by Python's normaliser.
std::string nfc(const std::string& text, const TempDir& temp)
{
    const std::string file = temp.path("nfc.txt");
    writeFile(file, text);
    return runProcess({"python3", "-c",
                       "import sys, unicodedata; sys.stdout.write(unicodedata.normalize('NFC', open(sys.argv[1], "
                       "encoding='utf-8').read()))",
                       file})
        .out;
}

std::u32string codePoints(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length && at + static_cast<std::size_t>(i) < utf8.size(); ++i)
            c = c << 6 | (static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]) & 0x3F);
        out.push_back(c);
        at += static_cast<std::size_t>(length);
    }
    return out;
}

// The share of the expected characters (but spaces) that came back, each counted as often as it is expected.
double characterRecall(const std::string& expected, const std::string& got)
{
    std::map<char32_t, long> wanted, found;
    long total = 0;
    for (char32_t c : codePoints(expected))
        if (c != U' ' && c != U'\n') {
            wanted[c] += 1;
            total += 1;
        }
    for (char32_t c : codePoints(got))
        found[c] += 1;
    long recalled = 0;
    for (const auto& [c, count] : wanted)
        recalled += std::min(count, found[c]);
    return total == 0 ? 1.0 : static_cast<double>(recalled) / static_cast<double>(total);
}

struct ScriptCase {
    const char* script;
    std::string font;  // in notoFolder
    std::string line;  // NFC
    bool rightToLeft = false;
};

const std::vector<ScriptCase>& scriptCases()
{
    static const std::vector<ScriptCase> cases = {
        {"Arabic", "NotoSansArabic-Regular.ttf", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 \xD9\x84\xD8\xA7 \xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8\xD9\x8F", true},
        {"Persian", "NotoSansArabic-Regular.ttf", "\xD8\xB2\xD8\xA8\xD8\xA7\xD9\x86 \xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C \xDA\x86\xDA\xAF\xD9\x88\xD9\x86\xD9\x87", true},
        {"Hebrew", "NotoSansHebrew-Regular.ttf", "\xD7\xA9\xD7\x81\xD6\xB8\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D \xD7\xA2\xD7\x95\xD6\xB9\xD7\x9C\xD6\xB8\xD7\x9D", true},
        {"Hindi", "NotoSansDevanagari-Regular.ttf", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 \xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF"},
        {"Bengali", "NotoSansBengali-Regular.ttf", "\xE0\xA6\x86\xE0\xA6\xAE\xE0\xA6\xBE\xE0\xA6\xB0 \xE0\xA6\xB8\xE0\xA7\x8B\xE0\xA6\xA8\xE0\xA6\xBE\xE0\xA6\xB0 \xE0\xA6\xAC\xE0\xA6\xBE\xE0\xA6\x82\xE0\xA6\xB2\xE0\xA6\xBE"},
        {"Tamil", "NotoSansTamil-Regular.ttf", "\xE0\xAE\xB5\xE0\xAE\xA3\xE0\xAE\x95\xE0\xAF\x8D\xE0\xAE\x95\xE0\xAE\xAE\xE0\xAF\x8D \xE0\xAE\x89\xE0\xAE\xB2\xE0\xAE\x95\xE0\xAE\xAE\xE0\xAF\x8D \xE0\xAE\x95\xE0\xAF\x8A\xE0\xAE\x9F\xE0\xAF\x88"},
        {"Thai", "NotoSansThai-Regular.ttf", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA7\xE0\xB9\x82\xE0\xB8\xA5\xE0\xB8\x81 \xE0\xB8\x81\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x87\xE0\xB9\x84\xE0\xB8\xA1\xE0\xB9\x89"},
        {"Khmer", "NotoSansKhmer-Regular.ttf", "\xE1\x9E\x9F\xE1\x9E\xBD\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x8F\xE1\x9E\xB8 \xE1\x9E\x96\xE1\x9E\xB7\xE1\x9E\x97\xE1\x9E\x96\xE1\x9E\x9B\xE1\x9F\x84\xE1\x9E\x80"},
        {"Myanmar", "NotoSansMyanmar-Regular.ttf", "\xE1\x80\x99\xE1\x80\x84\xE1\x80\xBA\xE1\x80\xB9\xE1\x80\x82\xE1\x80\x9C\xE1\x80\xAC\xE1\x80\x95\xE1\x80\xAB \xE1\x80\x80\xE1\x80\x99\xE1\x80\xB9\xE1\x80\x98\xE1\x80\xAC"},
    };
    return cases;
}

// The case's font, or nothing where it is not installed, which is said.
std::optional<std::string> installedFont(const ScriptCase& c)
{
    const std::string font = notoFolder + c.font;
    if (std::filesystem::exists(font))
        return font;
    std::cout << "[ LEFT OUT ] " << c.script << ": " << font << " is not installed (fonts-noto-core)\n";
    return std::nullopt;
}

class Shaping : public ConversionInFolder {};

}  // namespace

// Each sample line, in its script's font, draws the glyphs hb-shape gives for the same font and text,
// at the same places relative to the first; pdftotext gives the text back in its own order.
TEST_F(Shaping, SampleLinesDrawWhatHarfBuzzShapesAndReadBack)
{
    bool tested = false;
    for (const ScriptCase& c : scriptCases()) {
        SCOPED_TRACE(c.script);
        const std::optional<std::string> installed = installedFont(c);
        if (!installed)
            continue;
        const std::string& font = *installed;
        tested = true;
        // Twice, so that the words that come again are drawn as they were shaped the first time.
        const std::string line = c.line + " " + c.line;
        const ProcessResult result = convert(line + "\n", {"--font-file", font, "--missing=error"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);

        const std::vector<Placed> expected = hbShape(font, line, 10, temp);
        const std::vector<Placed> drawn = drawnOnFirstLine(out);
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE("glyph " + std::to_string(i));
            EXPECT_EQ(drawn[i].gid, expected[i].gid);
            EXPECT_NEAR(drawn[i].x - drawn[0].x, expected[i].x - expected[0].x, 0.012);
            EXPECT_NEAR(drawn[i].y - drawn[0].y, expected[i].y - expected[0].y, 0.012);
        }

        const std::string text = nfc(pdftotext(out), temp);
        EXPECT_GE(characterRecall(line, text), 0.99) << text;
        // Each word comes back whole, its letters in the order they were typed. (pdftotext turns the
        // letters of a right-to-left ligature or /ActualText span around with the glyphs it reverses.)
        std::istringstream words(c.line);
        for (std::string word; !c.rightToLeft && words >> word;)
            EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    }
    if (!tested)
        GTEST_SKIP() << "no font of fonts-noto-core is installed";
}

// A header in a script that needs shaping, or is written from right to left, is drawn as the same
// text on a line of the page would be, and reads back.
TEST_F(Shaping, AHeaderIsShapedAndPutInOrderAsALineIs)
{
    bool tested = false;
    for (const ScriptCase& c : scriptCases()) {
        if (std::string(c.script) != "Arabic" && std::string(c.script) != "Hindi")
            continue;
        SCOPED_TRACE(c.script);
        const std::optional<std::string> installed = installedFont(c);
        if (!installed)
            continue;
        const std::string& font = *installed;
        tested = true;
        const ProcessResult result = convert("x\n", {"--font-file", font, "--missing=error", "--header=" + c.line + "||"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);

        const std::vector<Placed> expected = hbShape(font, c.line, 10, temp);
        std::vector<Placed> drawn = drawnOnTopLine(out);
        // Marks may stand left of their base: the glyphs in hb-shape's order are matched by position.
        std::vector<Placed> sortedExpected = expected;
        std::stable_sort(sortedExpected.begin(), sortedExpected.end(),
                         [](const Placed& a, const Placed& b) { return a.x < b.x; });
        ASSERT_EQ(drawn.size(), sortedExpected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE("glyph " + std::to_string(i));
            EXPECT_EQ(drawn[i].gid, sortedExpected[i].gid);
            EXPECT_NEAR(drawn[i].x - drawn[0].x, sortedExpected[i].x - sortedExpected[0].x, 0.012);
        }
        const std::string text = nfc(pdftotext(out), temp);
        EXPECT_GE(characterRecall(c.line, text), 0.99) << text;
    }
    if (!tested)
        GTEST_SKIP() << "no font of fonts-noto-core is installed";
}

// On the monospace page a shaped word takes the cells of its letters (marks none), so that the columns
// after it stay where the grid has them; a right-to-left paragraph of shaped words ends at the right
// margin. The default font's cell: DejaVu Sans Mono's 1233/2048 of an em.
TEST_F(Shaping, AShapedWordTakesTheCellsOfItsLettersOnTheGrid)
{
    if (!std::filesystem::exists(notoFolder + "NotoSansDevanagari-Regular.ttf"))
        GTEST_SKIP() << "Noto Sans Devanagari is not installed (fonts-noto-core)";
    const double cell = 10.0 * 602 / 1000;
    struct Case {
        const char* name;
        std::string line;
        std::size_t cellsBefore;  // the cells before the word after the shaped one
    };
    // नमस्ते: four letters, a virama and a vowel sign that sits on its letter (no cell); हिन्दी: three
    // letters, a virama and two spacing vowel signs (a cell each, one drawn before its consonant).
    const Case cases[] = {
        {"Hindi", "ab \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 cd", 3 + 4 + 1},
        {"two Hindi words", "ab \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 "
                            "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 cd", 3 + 5 + 1 + 4 + 1},
        {"Thai with stacked marks", "ab \xE0\xB8\x81\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x87 cd", 3 + 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(convert(c.line + "\n", {"--missing=error"}).status, 0);
        expectSoundPdf(out);
        static const std::regex glyph("<g unicode=\"([^\"]*)\" glyph=\"[^\"]*\" x=\"([^\"]*)\"");
        const std::string trace = runProcess({"mutool", "trace", out}).out;
        double a = -1, d = -1;
        for (auto at = std::sregex_iterator(trace.begin(), trace.end(), glyph); at != std::sregex_iterator(); ++at) {
            if ((*at)[1] == "a" && a < 0)
                a = std::stod((*at)[2]);
            if ((*at)[1] == "c" && d < 0)
                d = std::stod((*at)[2]);
        }
        ASSERT_GE(a, 0);
        EXPECT_NEAR(d - a, static_cast<double>(c.cellsBefore) * cell, 0.02);
        // Every word comes back whole (pdftotext may take the gaps of a wide cell for columns).
        const std::string text = pdftotext(out);
        std::istringstream words(c.line);
        for (std::string word; words >> word;)
            EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    }

    // كتاب مرحبا: right to left, right-aligned; its rightmost glyph ends at the right margin, where a
    // full line of Latin letters ends.
    const std::string arabic = "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
    ASSERT_EQ(convert(std::string(200, 'x') + "\n" + arabic + "\n", {"--missing=error"}).status, 0);
    const std::vector<Placed> glyphs = [&] {
        static const std::regex glyph("<g unicode=\"[^\"]*\" glyph=\"([^\"]*)\" x=\"([^\"]*)\" y=\"([^\"]*)\" adv=\"([^\"]*)\"");
        const std::string trace = runProcess({"mutool", "trace", out}).out;
        std::vector<Placed> all;
        for (auto at = std::sregex_iterator(trace.begin(), trace.end(), glyph); at != std::sregex_iterator(); ++at)
            all.push_back({(*at)[1], std::stod((*at)[2]) + 10 * std::stod((*at)[4]), std::stod((*at)[3])});
        return all;
    }();
    ASSERT_GT(glyphs.size(), 10U);
    double latinEnd = 0, arabicEnd = 0;
    for (const Placed& g : glyphs) {
        if (g.y == glyphs.front().y)
            latinEnd = std::max(latinEnd, g.x);
        else if (g.y > 100)
            arabicEnd = std::max(arabicEnd, g.x);
    }
    EXPECT_NEAR(arabicEnd, latinEnd, cell);
    EXPECT_GT(arabicEnd, 400);
}

// Fontconfig ranks some fonts with a few of a script's letters above the script's own (Noto Sans
// Grantha has some Tamil ones): the letters of one script still come from one font, so that a word
// shapes as one run.
TEST_F(Shaping, TheLettersOfOneScriptComeFromOneFont)
{
    // வணக்கம் உலகம் தமிழ்: Tamil letters from all over the block.
    const std::string tamil = "\xE0\xAE\xB5\xE0\xAE\xA3\xE0\xAE\x95\xE0\xAF\x8D\xE0\xAE\x95\xE0\xAE\xAE\xE0\xAF\x8D "
                              "\xE0\xAE\x89\xE0\xAE\xB2\xE0\xAE\x95\xE0\xAE\xAE\xE0\xAF\x8D "
                              "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D";
    if (runProcess({"fc-list", ":charset=bb5:outline=true", "file"}).out.empty())
        GTEST_SKIP() << "no installed font draws Tamil (fonts-noto-core)";
    ASSERT_EQ(convert(tamil + "\n", {"--missing=error"}).status, 0);
    expectSoundPdf(out);
    std::istringstream trace(runProcess({"mutool", "trace", out}).out);
    std::set<std::string> fonts;
    std::string font;
    for (std::string line; std::getline(trace, line);) {
        if (const auto at = line.find("<span font=\""); at != std::string::npos)
            font = line.substr(at + 12, line.find('"', at + 12) - at - 12);
        if (line.find("<g unicode=\"\xE0\xAE") != std::string::npos || line.find("<g unicode=\"\xE0\xAF") != std::string::npos)
            fonts.insert(font);
    }
    EXPECT_EQ(fonts.size(), 1U) << ::testing::PrintToString(fonts);
    const std::string text = pdftotext(out);
    std::istringstream words(tamil);
    for (std::string word; words >> word;)
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

}  // namespace brevund::testing
