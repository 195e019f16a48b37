/*
 * Drives a writer through header, prolog and text flow on in-memory files, then checks what endpdf
 * appends: the catalog, the page tree, the cross-reference table and the trailer. The fixture's
 * files, state and messages are shared with the writer, so each test reads back the written bytes
 * and the recorded object offsets. The cases are a one-page document, a flow that produced no
 * page, page counts whose Kids line and offset table outgrow the output buffer, and a position or
 * offset too long for a ten-digit table entry.
 */
#include "writerfixture.h"

#include "pdf/numbertext.h"

namespace brevund {

class Closing : public WriterTest {
protected:
    // Leaves the writer just after the text flow of one short line, the point at which endpdf is
    // called; the tests that close a document start from here.
    void onePageDocument()
    {
        files.files["in.txt"] = "hello";
        layout();
        writer.writeheader();
        writer.writeprolog();
        writer.writetext();
    }
};

TEST_F(Closing, EndsAOnePageDocumentWithCatalogPagesXrefAndTrailer)
{
    onePageDocument();
    // Everything from this position on is what endpdf adds, and the expected lines below must
    // match it byte for byte.
    const std::int64_t closing = state.filepos;
    writer.endpdf();

    std::vector<std::string> lines = {
        "2 0 obj", "<<", "/Type /Catalog", "/Pages 3 0 R", ">>", "endobj",
        "3 0 obj", "<<", "/Type /Pages", "/Count 1", "/MediaBox [ 0 0 612 792 ]", "/Kids [ 7 0 R ]", ">>", "endobj",
        "xref", "0 10", "0000000000 65535 f "};
    // One entry for each of objects 1 to 9, in object order: the recorded offset zero-padded to
    // ten digits, then generation 00000 and n.
    for (std::int64_t object = 1; object <= 9; ++object) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n ", static_cast<long long>(state.objoffsets.at(object)));
        lines.push_back(entry);
    }
    // The table follows object 3 directly, so it starts at object 3's offset plus the length of
    // that object's eight CR-ended lines, elements 6 to 13 of the list above.
    const std::int64_t xref = state.objoffsets.at(3) + static_cast<std::int64_t>(crLines({lines.begin() + 6, lines.begin() + 14}).size());
    for (const char* line : {"trailer", "<<", "/Size 10", "/Root 2 0 R", "/Info 1 0 R", ">>", "startxref"})
        lines.push_back(line);
    lines.push_back(std::to_string(xref));
    lines.push_back("%%EOF");

    EXPECT_EQ(from(closing), crLines(lines));
    EXPECT_EQ(lineAt(xref), "xref");
    EXPECT_EQ(lineAt(state.objoffsets.at(2)), "2 0 obj");
    // endpdf leaves nothing in the buffer: every byte is already in out.pdf, and that file's
    // length is the tracked position.
    EXPECT_EQ(state.outbuffer.view(), "");
    EXPECT_EQ(static_cast<std::int64_t>(files.output("out.pdf").size()), state.filepos);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Closing, ADocumentWhoseTextFlowFailedBeforeItsFirstPageStillCloses)
{
    layout();
    writer.writeheader();
    writer.writeprolog();
    writer.writetext();  // no input file
    writer.endpdf();
    const std::string all = written();
    // Without a page the tree counts none and its Kids list is empty, yet objects 1 to 6 are still
    // listed after the free entry, which gives 7 entries.
    EXPECT_NE(all.find("\r/Count 0\r/MediaBox [ 0 0 612 792 ]\r/Kids [ ]\r"), std::string::npos);
    EXPECT_NE(all.find("\rxref\r0 7\r0000000000 65535 f \r"), std::string::npos);
    EXPECT_NE(all.find("\r/Size 7\r"), std::string::npos);
}

TEST_F(Closing, ListsEveryPageOnOneKidsLine)
{
    std::string input;
    for (int i = 0; i < 1700 * 50; ++i)
        input += "x\r";
    files.files["in.txt"] = input;
    layout();
    writer.writeheader();
    writer.writeprolog();
    writer.writetext();
    writer.endpdf();
    // Past the 1664 pages a fixed table of 5000 entries would hold.
    EXPECT_EQ(state.pagecount, 1700);
    const std::string all = written();
    // Each page takes three objects from 7 on, so the 1700th page is 7 + 3 × 1699 = 5104; with
    // objects up to 5106 the table has 5107 entries.
    EXPECT_NE(all.find("/Kids [ 7 0 R 10 0 R "), std::string::npos);
    EXPECT_NE(all.find(" 5104 0 R ]\r"), std::string::npos);
    EXPECT_NE(all.find("\r/Size 5107\r"), std::string::npos);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Closing, AKidsLineLongerThanTheBufferGoesOutInPartsWithEveryPositionTrue)
{
    std::string input;
    for (int i = 0; i < 6000 * 50; ++i)
        input += "x\r";
    files.files["in.txt"] = input;
    layout();
    writer.writeheader();
    writer.writeprolog();
    writer.writetext();
    writer.endpdf();
    // Writes out what the buffer still holds, so that out.pdf itself contains the whole document.
    writer.closeoutput(true);
    ASSERT_EQ(state.pagecount, 6000);
    const std::string& all = files.files["out.pdf"];
    EXPECT_EQ(static_cast<std::int64_t>(all.size()), state.filepos);
    std::string kids = "/Kids [ ";
    for (std::int64_t page = 0; page < 6000; ++page)
        kids += std::to_string(7 + 3 * page) + " 0 R ";
    kids += "]";
    // Longer than the buffer holds before a write-out: it cannot have gone out in one piece.
    ASSERT_GT(kids.size(), 32000U);
    const std::size_t at = all.find("\r/Kids [ ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(lineAt(static_cast<std::int64_t>(at) + 1), kids);
    // The entries past the first chunks of the offset table, and the last one.
    for (const std::int64_t object : {std::int64_t{1}, std::int64_t{4096}, std::int64_t{4097}, std::int64_t{8193}, state.objcount})
        EXPECT_EQ(lineAt(state.objoffsets.at(object)), std::to_string(object) + " 0 obj");
    const std::size_t xref = all.rfind("\rxref\r") + 1;
    // startxref plus its CR is ten bytes; the number after it must be the position of the last
    // xref keyword.
    EXPECT_EQ(all.substr(all.rfind("startxref\r") + 10), std::to_string(xref) + "\r%%EOF\r");
    // Every entry of a table that spans several write-outs, 20 bytes each.
    std::string entries;
    for (std::int64_t object = 1; object <= state.objcount; ++object) {
        const std::string offset = std::to_string(state.objoffsets.at(object));
        entries += std::string(10 - offset.size(), '0') + offset + " 00000 n \r";
    }
    // The object entries start just after object 0's free entry, which is 20 bytes long.
    const std::size_t first = all.find("0000000000 65535 f \r", xref) + 20;
    EXPECT_EQ(all.substr(first, entries.size()), entries);
    EXPECT_EQ(all.substr(first + entries.size(), 8), "trailer\r");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Closing, APositionPastTenDigitsFailsWithAClearMessageAndNoTrailer)
{
    onePageDocument();
    // Ten digits already, so what endpdf writes next carries the position past what a ten-digit
    // entry can hold; it must stop before the table and mark the stage failed.
    state.filepos = 9'999'999'990;
    writer.endpdf();
    EXPECT_EQ(messages.texts().size(), 1U);
    EXPECT_NE(messages.texts()[0].find("too large"), std::string::npos);
    EXPECT_EQ(written().find("xref"), std::string::npos);
    EXPECT_TRUE(state.stagefailed);
}

TEST_F(Closing, AnOffsetPastTenDigitsStopsTheTableAfterTheEntriesBeforeIt)
{
    onePageDocument();
    // An eleven-digit offset for object 5: the entries for objects 1 to 4 are written, then the
    // table stops, and the file ends on entry 4 with filepos still equal to its length.
    state.objoffsets.set(5, 10'000'000'000);
    writer.endpdf();
    ASSERT_EQ(messages.texts().size(), 1U);
    EXPECT_NE(messages.texts()[0].find("too large"), std::string::npos);
    const std::string all = written();
    const std::string entry4 = xrefOffsetText(state.objoffsets.at(4)) + " 00000 n \r";
    EXPECT_EQ(all.substr(all.size() - entry4.size()), entry4);
    EXPECT_EQ(static_cast<std::int64_t>(all.size()), state.filepos);
}

}  // namespace brevund
