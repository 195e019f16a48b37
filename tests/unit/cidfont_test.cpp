// The objects of an embedded font, byte for byte where a reader depends on them.
#include "pdf/cidfontobjects.h"
#include "pdf/cidtextflow.h"
#include "writerfixture.h"

namespace brevund {

namespace {

EmbeddedFont sampleFont(bool cff)
{
    EmbeddedFont font;
    font.basefont = "ABCDEF+Sample";
    font.cff = cff;
    font.program = std::string("\x00\x01(\r", 4);
    font.programLength = 9;
    font.ascent = 800;
    font.descent = -200;
    font.capheight = 700;
    font.bbox[0] = -100;
    font.bbox[1] = -250;
    font.bbox[2] = 1100;
    font.bbox[3] = 900;
    // Codes 1 and 2 run on, 5 stands apart; the last is beyond the first 65536 characters.
    font.codes = {{1, 36, U'A', 600, {}}, {2, 37, U'\u0416', 720, {}}, {5, 300, U'\U0001D400', 1000, {}}};
    return font;
}

}  // namespace

class CidFontObjects : public WriterTest {};

TEST_F(CidFontObjects, TrueTypeOutlinesTakeSixObjectsWithTheirOffsets)
{
    layout();
    state.objcount = 10;
    const EmbeddedFont font = sampleFont(false);
    ASSERT_EQ(cidFontObjectCount(font), 6);
    writeCidFont(writer, state, font);
    EXPECT_EQ(state.objcount, 16);
    for (std::int64_t object = 11; object <= 16; ++object)
        EXPECT_EQ(lineAt(state.objoffsets.at(object)), std::to_string(object) + " 0 obj");

    const std::string all = written();
    EXPECT_NE(all.find("/Subtype /Type0 /BaseFont /ABCDEF+Sample /Encoding /Identity-H\r"
                       "/DescendantFonts [ 12 0 R ] /ToUnicode 15 0 R >>"), std::string::npos);
    EXPECT_NE(all.find("/Subtype /CIDFontType2 /BaseFont /ABCDEF+Sample"), std::string::npos);
    EXPECT_NE(all.find("\r/W [ 1 [600 720] 5 [1000] ]\r/CIDToGIDMap 16 0 R\r"), std::string::npos);
    EXPECT_NE(all.find("/FontBBox [ -100 -250 1100 900 ]\r/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700"),
              std::string::npos);
    EXPECT_NE(all.find("/FontFile2 14 0 R"), std::string::npos);
    EXPECT_NE(all.find(std::string("<< /Length 4 /Filter /FlateDecode /Length1 9 >>\rstream\r\n\x00\x01(\r\rendstream", 70)),
              std::string::npos);
    EXPECT_NE(all.find("3 beginbfchar\n<0001> <0041>\n<0002> <0416>\n<0005> <D835DC00>\nendbfchar\n"), std::string::npos);
    // Code to glyph, two bytes each from code 0 to 5.
    EXPECT_NE(all.find(std::string("<< /Length 12 >>\rstream\r\n\x00\x00\x00\x24\x00\x25\x00\x00\x00\x00\x01\x2C\r", 38)),
              std::string::npos);
}

// A shaped glyph's code: a ligature stands for all its letters, in the order they were typed; a glyph
// that stands for no letter alone (a part of a cluster whose marked span gives its text) for none.
TEST_F(CidFontObjects, ALigatureMapsToItsLettersAndAClusterPartToNothing)
{
    layout();
    EmbeddedFont font = sampleFont(false);
    font.codes = {{1, 36, U'A', 600, {}}, {2, 900, 0, 500, U"\u0644\u0627"}, {3, 901, 0, 0, {}},
                  {4, 902, 0, 400, U"\U0001D400x"}};
    writeCidFont(writer, state, font);
    const std::string all = written();
    EXPECT_NE(all.find("3 beginbfchar\n<0001> <0041>\n<0002> <06440627>\n<0004> <D835DC000078>\nendbfchar\n"),
              std::string::npos);
    EXPECT_EQ(all.find("<0003>"), std::string::npos);
    // Every code keeps its width and glyph all the same.
    EXPECT_NE(all.find("/W [ 1 [600 500 0 400] ]"), std::string::npos);
}

TEST_F(CidFontObjects, CffOutlinesAreAnOpenTypeProgramWithoutAGlyphMap)
{
    layout();
    state.objcount = 3;
    const EmbeddedFont font = sampleFont(true);
    ASSERT_EQ(cidFontObjectCount(font), 5);
    writeCidFont(writer, state, font);
    EXPECT_EQ(state.objcount, 8);
    const std::string all = written();
    EXPECT_NE(all.find("/Subtype /CIDFontType0 /BaseFont /ABCDEF+Sample"), std::string::npos);
    EXPECT_NE(all.find("/FontFile3 7 0 R"), std::string::npos);
    EXPECT_NE(all.find("<< /Length 4 /Filter /FlateDecode /Subtype /OpenType >>"), std::string::npos);
    EXPECT_EQ(all.find("/CIDToGIDMap"), std::string::npos);
    EXPECT_EQ(all.find("/Length1"), std::string::npos);
}

}  // namespace brevund

namespace brevund {

namespace {

// Each character's glyph in font 0 under the character's own number as its code.
class CharacterCodes : public GlyphSource {
public:
    GlyphRef glyph(char32_t c) override { return GlyphRef{0, static_cast<std::uint16_t>(c), 600}; }
};

}  // namespace

class CidTextLines : public WriterTest {};

// Every byte of a code that a literal string cannot hold as it is comes escaped, in either byte of
// the code; a change of font between glyphs selects the font before the string of its glyphs.
TEST_F(CidTextLines, EscapeEachByteAndSelectEachFontWhereItChanges)
{
    layout();
    CharacterCodes codes;
    CidTextFlow flow(writer, state, codes);
    flow.begin();
    const std::pair<std::vector<GlyphRef>, std::string> cases[] = {
        {{}, "T*"},
        {{{0, 0x4142, 0}}, "T* (AB) Tj"},
        {{{0, 0x2829, 0}, {0, 0x5C0D, 0}, {0, 0x0A00, 0}}, std::string("T* (\\(\\)\\\\\\r\\n\0) Tj", 19)},
        {{{0, 0x0128, 0}, {0, 0x29FF, 0}}, "T* (\x01\\(\\)\xFF) Tj"},
        {{{1, 0x4142, 0}, {1, 0x435C, 0}, {0, 0x0D0A, 0}, {2, 0x2020, 0}},
         "T* /F2 12 Tf (ABC\\\\) Tj /F1 12 Tf (\\r\\n) Tj /F3 12 Tf (  ) Tj"},
        {{{2, 0x4344, 0}}, "T* (CD) Tj"},  // the font of the line before stays selected
    };
    for (const auto& [glyphs, shown] : cases) {
        const std::int64_t at = state.filepos;
        flow.writepiece(glyphs);
        EXPECT_EQ(lineAt(at), shown) << shown;
    }
}

}  // namespace brevund
