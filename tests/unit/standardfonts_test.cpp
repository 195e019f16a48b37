/*
 * Checks the metrics table of the standard PDF fonts that standardFont finds by name: the Courier
 * widths, sample widths and Helvetica's vertical metrics, names and aliases in any case, and the
 * bold face boldOf picks. On hosts other than Windows it also reruns the Python generator over
 * installed URW AFM files and compares its output with the committed include file. That test is
 * skipped when those files are absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#ifndef _WIN32
#include "processrunner.h"
#endif
#include "pdf/standardfonts.h"

namespace brevund {

TEST(StandardFonts, CourierIsSixHundredWhereverItHasAGlyph)
{
    for (const char* name : {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}) {
        const StandardFont* font = standardFont(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_TRUE(font->fixedPitch) << name;
        // A zero width marks a code with no glyph, so only nonzero entries are checked and
        // counted: 95 printable ASCII codes plus 128 high codes, less 5, gives 218.
        int glyphs = 0;
        for (std::size_t code = 0; code < 256; ++code) {
            if (font->widths[code] != 0) {
                EXPECT_EQ(font->widths[code], 600) << name << " " << code;
                ++glyphs;
            }
        }
        // Every WinAnsiEncoding character, from the space to ÿ, less the five unused codes above 127.
        EXPECT_EQ(glyphs, 95 + 128 - 5) << name;
    }
}

TEST(StandardFonts, KnownWidthsAndHeights)
{
    // Each width is indexed by the byte code in that font's own encoding, so the same code can
    // name different glyphs in Symbol and Helvetica, and a code with no glyph reads 0.
    const std::tuple<const char*, unsigned char, int> widths[] = {
        {"Helvetica", 'W', 944},        {"Helvetica", ' ', 278},         {"Helvetica-Bold", 'W', 944},
        {"Times-Roman", 'i', 278},      {"Times-Roman", 'W', 944},       {"Times-Bold", 'm', 833},
        {"Times-Italic", 'm', 722},     {"Helvetica", 0x80, 556},        // the euro sign
        {"Times-Roman", 0xE9, 444},     // é
        {"Symbol", 'a', 631},           {"ZapfDingbats", ' ', 278},      // α in the built-in encoding
        {"Helvetica", 0x81, 0},         {"Times-Roman", '\t', 0},        // no glyph
    };
    for (const auto& [name, code, width] : widths) {
        const StandardFont* font = standardFont(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->widths[code], width) << name << " " << int(code);
    }
    // The vertical metrics are checked only as an order: capHeight ≤ ascender ≤ bbox top, and bbox
    // bottom ≤ descender < 0; the ∓1 turns strict integer comparisons into inclusive ones.
    const StandardFont& helvetica = *standardFont("Helvetica");
    EXPECT_FALSE(helvetica.fixedPitch);
    EXPECT_GT(helvetica.ascender, helvetica.capHeight - 1);
    EXPECT_LT(helvetica.descender, 0);
    EXPECT_LT(helvetica.bbox[1], helvetica.descender + 1);
    EXPECT_GT(helvetica.bbox[3], helvetica.ascender - 1);
}

TEST(StandardFonts, NamesAndAliasesInAnyCase)
{
    // Aliases may carry a comma suffix such as ",BoldItalic", which maps to the matching bold or
    // oblique face.
    const std::pair<const char*, const char*> names[] = {
        {"courier", "Courier"},          {"TIMES-ROMAN", "Times-Roman"},       {"Times", "Times-Roman"},
        {"Arial", "Helvetica"},          {"arial-bold", "Helvetica-Bold"},     {"Arial,Italic", "Helvetica-Oblique"},
        {"Arial,BoldItalic", "Helvetica-BoldOblique"}, {"Courier New", "Courier"}, {"CourierNew,Bold", "Courier-Bold"},
        {"Times New Roman", "Times-Roman"}, {"zapfdingbats", "ZapfDingbats"}, {"Symbol", "Symbol"},
    };
    for (const auto& [name, pdfName] : names) {
        const StandardFont* font = standardFont(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->name, pdfName) << name;
    }
    // Generic family names, unlisted families, the empty name and a bare prefix such as "Cour"
    // must all give nullptr, not a nearest match.
    for (const char* name : {"monospace", "sans-serif", "Sans", "DejaVu Sans Mono", "Helvetica Neue", "", "Cour"})
        EXPECT_EQ(standardFont(name), nullptr) << name;
}

TEST(StandardFonts, TheBoldFaceKeepsFamilyAndSlant)
{
    // Faces that are already bold, and the symbol fonts that have no bold face, map to themselves.
    const std::pair<const char*, const char*> faces[] = {
        {"Courier", "Courier-Bold"},          {"Courier-Oblique", "Courier-BoldOblique"},
        {"Helvetica", "Helvetica-Bold"},      {"Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold"},        {"Times-Italic", "Times-BoldItalic"},
        {"Times-Bold", "Times-Bold"},         {"Symbol", "Symbol"},
        {"ZapfDingbats", "ZapfDingbats"},
    };
    for (const auto& [name, bold] : faces)
        EXPECT_EQ(boldOf(*standardFont(name)).name, bold) << name;
}

#ifndef _WIN32
TEST(StandardFonts, TheGeneratorWritesTheCommittedTable)
{
    const std::string afms = "/usr/share/fonts/type1/urw-base35";
    if (!std::filesystem::exists(afms + "/NimbusSans-Regular.afm"))
        GTEST_SKIP() << "fonts-urw-base35 is not installed: no AFM files to generate the table from";
    const std::string source = BREVUND_SOURCE_DIR;
    const auto generated = testing::runProcess({"python3", source + "/pdf/standardfonts.py", afms});
    ASSERT_EQ(generated.status, 0) << generated.err;
    // Comparing with == inside EXPECT_TRUE makes a failure print only the hint, not both whole
    // tables.
    EXPECT_TRUE(generated.out == testing::readFile(source + "/pdf/standardfontmetrics.inc"))
        << "run pdf/standardfonts.py > pdf/standardfontmetrics.inc";
}
#endif

}  // namespace brevund
