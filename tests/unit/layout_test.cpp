/*
 * Tests initlayout on the writer fixture and the textArea function. Inches are converted to points
 * at 72 each, the leading is 1.2 sizes, and line and character counts are rounded with ties to
 * even. The tests also check which state initlayout resets and which sizes it refuses.
 */
#include "pdf/textarea.h"
#include "writerfixture.h"

namespace brevund {

struct LayoutCase {
    float pwidth, pheight;
    std::int16_t size;
    std::int32_t width, height;
    std::int64_t leadingScaled;
    std::int32_t linesperpage, courier, arial, other;
};

using Layout = WriterTest;

TEST_F(Layout, PageMetricsRoundTiesToEven)
{
    // The expected values fit (height − 72) / leading lines, and width × 1.5 / size characters for
    // Courier, × 2 for Arial and × 2.2 for other fonts. At size 16, 720 / 19.2 = 37.5 rounds to
    // 38, and 612 × 2 / 16 = 76.5 rounds to 76.
    const LayoutCase cases[] = {
        {8.5F, 11.0F, 10, 612, 792, 120000, 60, 92, 122, 135},
        {8.5F, 11.0F, 12, 612, 792, 144000, 50, 76, 102, 112},
        {8.5F, 11.0F, 16, 612, 792, 192000, 38, 57, 76, 84},
        {8.5F, 14.0F, 8, 612, 1008, 96000, 98, 115, 153, 168},
        {14.0F, 11.0F, 16, 1008, 792, 192000, 38, 94, 126, 139},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, std::int32_t> fonts[] = {
            {"Courier", c.courier}, {"ARIAL", c.arial}, {"Times-Roman", c.other}, {"Arial Black", c.other}};
        for (const auto& [font, linechars] : fonts) {
            writer.initlayout(font, c.size, 90, c.pwidth, c.pheight);
            SCOPED_TRACE(std::string(font) + " " + std::to_string(c.size) + "pt " + std::to_string(c.width));
            EXPECT_EQ(state.pagewidth, c.width);
            EXPECT_EQ(state.pageheight, c.height);
            EXPECT_EQ(state.fontsize, Fixed4::fromWhole(c.size));
            EXPECT_EQ(state.leading.scaled, c.leadingScaled);
            EXPECT_EQ(state.linesperpage, c.linesperpage);
            EXPECT_EQ(state.linechars, linechars);
            EXPECT_EQ(state.fontname, font);
            EXPECT_EQ(state.rotation, 90);
            EXPECT_EQ(state.footerx, c.width / 2.0);
            EXPECT_EQ(state.footery, 25);
        }
    }
}

// The quotients are taken in doubles, and a double just below or above a half decides the rounding.
TEST_F(Layout, DividesInDoublePrecisionBeforeRounding)
{
    // A height of 3.25 inches is 234 points, and 234 − 72 leaves the 162 that is divided by the
    // 21.6-point leading.
    writer.initlayout("Courier", 18, 0, 8.5F, 3.25F);  // 162 / 21.6 is 7.4999... in doubles
    EXPECT_EQ(state.linesperpage, 7);
    writer.initlayout("Times-Roman", 10, 0, 9.375F, 11.0F);  // 675 * 2.2 / 10 is 148.50000000000003
    EXPECT_EQ(state.linechars, 149);
    // The free charactersPerLine function agrees with the count that initlayout stored.
    EXPECT_EQ(charactersPerLine("Times-Roman", 10, 675), 149);
}

TEST_F(Layout, ResetsCountersAndBufferButNotPropertiesOrPaths)
{
    state.objcount = 40;
    state.pagecount = 9;
    state.filepos = 1234;
    state.outbuffer.append("left over\r");
    state.author = "kept";
    state.outfile = "kept.pdf";
    // Counters, file position and buffer go back to zero, while the document properties and the
    // output path stay.
    writer.initlayout("Courier", 10, 0, 8.5F, 11.0F);
    EXPECT_EQ(state.objcount, 0);
    EXPECT_EQ(state.pagecount, 0);
    EXPECT_EQ(state.filepos, 0);
    EXPECT_EQ(state.outbuffer.view(), "");
    EXPECT_EQ(state.author, "kept");
    EXPECT_EQ(state.outfile, "kept.pdf");
}

TEST_F(Layout, AnOddPageWidthPutsThePageNumberAtAHalfPoint)
{
    writer.initlayout("Courier", 10, 0, 613.0F / 72.0F, 11.0F);
    EXPECT_EQ(state.pagewidth, 613);
    // Half of 613 is 306.5, so footerx keeps the fraction instead of rounding it.
    EXPECT_EQ(state.footerx, 306.5);
}

TEST_F(Layout, RefusesSizesItCannotLayOut)
{
    EXPECT_THROW(writer.initlayout("Courier", 0, 0, 8.5F, 11.0F), std::domain_error);
    // A line must hold two characters, or the wrapping could not advance.
    EXPECT_THROW(writer.initlayout("Courier", 1000, 0, 1.0F, 11.0F), std::invalid_argument);
    // 1e30 inches in points does not fit the page width, so initlayout throws overflow_error.
    EXPECT_THROW(writer.initlayout("Courier", 10, 0, 1e30F, 11.0F), std::overflow_error);
}

}  // namespace brevund

namespace brevund {

TEST(TextArea, TheDefaultPageHoldsItsLinesBetweenTheMarginsAndAboveTheNumber)
{
    struct Case {
        std::int32_t width, height;
        std::int16_t size;
        PageMargins margins;
        double left, top, room, footery;
        std::int32_t lines;
    };
    // First baseline: height - top - size; number: bottom + 0.3 size; last baseline at least 1.8 sizes
    // above the number; lines a leading (1.2 sizes) apart.
    const Case cases[] = {
        {612, 792, 10, PageMargins{}, 50, 754, 512, 28, 59},  // baselines 742 down to 46: (742 - 46) / 12 + 1
        {595, 842, 10, PageMargins{}, 50, 804, 495, 28, 63},
        {595, 842, 6, PageMargins{}, 50, 803.2, 495, 26.8, 106},
        {420, 595, 14, PageMargins{20, 20, 30, 10}, 30, 577.8, 380, 24.2, 31},
    };
    for (const Case& c : cases) {
        const TextArea area = textArea(c.width, c.height, c.size, c.margins);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.size));
        EXPECT_EQ(area.left.toDouble(), c.left);
        EXPECT_DOUBLE_EQ(area.top.toDouble(), c.top);
        // The width is the space between the side margins: 612 − 50 − 50 = 512.
        EXPECT_EQ(area.width.toDouble(), c.room);
        EXPECT_DOUBLE_EQ(area.footery.toDouble(), c.footery);
        EXPECT_EQ(area.lines, c.lines);
        // The last line's baseline keeps 1.8 sizes above the number's.
        const double last = area.top.toDouble() - 1.2 * c.size * area.lines;
        EXPECT_GE(last + 1e-6, area.footery.toDouble() + 1.8 * c.size);
    }
    EXPECT_THROW(textArea(200, 60, 10, PageMargins{}), std::invalid_argument);   // no room for a line
    // After the two default 50-point margins, 105 points leaves only 5.
    EXPECT_THROW(textArea(105, 792, 10, PageMargins{}), std::invalid_argument);  // 5 points between margins
}

}  // namespace brevund
