#include "writerfixture.h"

#include <string_view>

namespace brevund {

using Pages = WriterTest;

TEST_F(Pages, AnEmptyPageIsExactlyItsObjectsAndFooter)
{
    layout("Courier", 12);
    writer.writeheader();
    writer.writeprolog();
    const std::int64_t pagestart = state.filepos;
    const auto streamstart = beginpageAndClose();

    const std::string expected = crLines({
        "7 0 obj", "<<", "/Type /Page", "/Parent 3 0 R", "/Resources 6 0 R", "/Contents 8 0 R", "/Rotate 0", ">>",
        "endobj",
        "8 0 obj", "<<", "/Length 9 0 R", ">>", "stream",
        "BT", "/F1 12 Tf", "1 0 0 1 50 752 Tm", "14.4 TL",
        "1 0 0 1 306 25 Tm", "(1) Tj", "/F1 12 Tf", "ET", "endstream", "endobj",
        "9 0 obj", "76", "endobj",
    });
    EXPECT_EQ(from(pagestart), expected);
    EXPECT_EQ(state.pageobjs.at(1), 7);
    EXPECT_EQ(state.objcount, 9);
    EXPECT_EQ(lineAt(state.objoffsets.at(7)), "7 0 obj");
    EXPECT_EQ(lineAt(state.objoffsets.at(8)), "8 0 obj");
    EXPECT_EQ(lineAt(state.objoffsets.at(9)), "9 0 obj");
    // The stream data runs from "BT" to the end of "ET"; the CRs around it are line ends.
    const std::string all = written();
    EXPECT_EQ(all.substr(static_cast<std::size_t>(*streamstart) - 7, 9), "stream\rBT");
    EXPECT_EQ(all.substr(static_cast<std::size_t>(*streamstart) + 74, 3), "ET\r");
    EXPECT_EQ(state.pageline, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Pages, EachPageTakesThreeNumbersAndShowsItsOwnNumber)
{
    layout("Times-Roman", 10);
    writer.writeprolog();
    state.rotation = 270;
    beginpageAndClose();
    const std::int64_t second = state.filepos;
    state.pageline = 17;
    beginpageAndClose();
    const std::string page = from(second);
    EXPECT_EQ(lineAt(second), "10 0 obj");
    EXPECT_NE(page.find("\r/Contents 11 0 R\r/Rotate 270\r"), std::string::npos);
    EXPECT_NE(page.find("\r/Length 12 0 R\r"), std::string::npos);
    EXPECT_NE(page.find("\r1 0 0 1 50 752 Tm\r12 TL\r"), std::string::npos);
    EXPECT_NE(page.find("\r1 0 0 1 306 25 Tm\r(2) Tj\r/F1 10 Tf\rET\r"), std::string::npos);
    EXPECT_NE(page.find("\r12 0 obj\r"), std::string::npos);
    EXPECT_EQ(state.pageobjs.at(2), 10);
    EXPECT_EQ(state.pageline, 0);
}

TEST_F(Pages, APageTakesTheValuesOfItsOwnDocument)
{
    // The same writer, a second document with another font, paper and rotation: nothing of the first
    // may stay in its pages.
    layout("Courier", 12);
    writer.writeprolog();
    beginpageAndClose();
    writer.initlayout("Courier", 10, 90, 14.0F, 11.0F);
    writer.writeprolog();
    const std::int64_t second = state.filepos;
    beginpageAndClose();
    const std::string page = from(second);
    EXPECT_NE(page.find("\r/Rotate 90\r"), std::string::npos);
    EXPECT_NE(page.find("\rBT\r/F1 10 Tf\r1 0 0 1 50 752 Tm\r12 TL\r"), std::string::npos);
    EXPECT_NE(page.find("\r1 0 0 1 504 25 Tm\r(1) Tj\r/F1 10 Tf\rET\r"), std::string::npos);
}

TEST(PageLines, EachWriteOutComesAfterTheLineThatTakesTheBufferPastTheLimit)
{
    // A page's lines go into the buffer together; with the limit passed anywhere among them, the
    // write-outs must still end where writing them one line at a time would end them.
    for (std::size_t filled = 31600; filled <= 32001; filled += 3) {
        FakePlatform fake;
        PdfWriter writer(fake.state, fake.platform);
        writer.initlayout("Courier", 12, 0, 8.5F, 11.0F);
        fake.state.outfile = "out.pdf";
        writer.writeline(std::string(filled - 1, 'a'));
        for (int page = 0; page < 3; ++page) {
            const auto streamstart = writer.beginpage();
            writer.writeline("T* (x) Tj");
            writer.closepage(streamstart);
        }
        const std::string all = fake.files.output("out.pdf") + std::string(fake.state.outbuffer.view());
        EXPECT_EQ(static_cast<std::int64_t>(all.size()), fake.state.filepos);
        ASSERT_FALSE(fake.files.writeouts.empty()) << filled;
        std::size_t at = 0;
        for (const std::size_t writeout : fake.files.writeouts) {
            // It ends with a line, and held no more than the limit before that line.
            const std::string_view out = std::string_view(all).substr(at, writeout);
            ASSERT_EQ(out.back(), '\r') << filled;
            EXPECT_GT(out.size(), 32000U) << filled;
            EXPECT_LE(out.substr(0, out.size() - 1).rfind('\r') + 1, 32000U) << filled;
            at += writeout;
        }
    }
}

TEST_F(Pages, ClosingAPageThatNeverOpenedFailsAfterItsFooter)
{
    layout();
    EXPECT_THROW(writer.closepage(std::nullopt), std::logic_error);
    EXPECT_EQ(written(), crLines({"1 0 0 1 306 25 Tm", "(0) Tj", "/F1 12 Tf"}));
}

}  // namespace brevund
