/*
 * Tests how the PdfWriter writes the header and the fixed prolog objects through the WriterTest
 * fixture. The prolog holds the info dictionary, the Type1 font, its encoding and the resources.
 * The tests check the exact CR-ended lines and the object numbers and offsets the writer records
 * in state. They also check that property strings are escaped, that the creation date fields are
 * zero-padded, and that font name bytes pass through unchanged.
 */
#include "writerfixture.h"

namespace brevund {

using Prolog = WriterTest;

TEST_F(Prolog, WritesTheHeaderAndTheFixedObjectsLineByLine)
{
    layout("Times-Roman", 10);
    state.author = " Ann ";
    state.title = "Report";
    writer.writeheader();
    writer.writeprolog();

    // Numbers 2 and 3 are taken for the catalog and the pages but are not written by the prolog,
    // so the objects jump from 1 to 4.
    const std::string expected = crLines({
        "%PDF-1.2", "%\xE2\xE3\xCF\xD3",
        "1 0 obj", "<<", "/Author ( Ann )", "/CreationDate (D:20260307140509)", "/Creator ()",
        "/Producer (Brevund Text To PDF Converter)", "/Title (Report)", "/Subject ()", "/Keywords ()", ">>", "endobj",
        "4 0 obj", "<<", "/Type /Font", "/Subtype /Type1", "/Name /F1", "/Encoding 5 0 R", "/BaseFont /Times-Roman",
        ">>", "endobj",
        "5 0 obj", "<<", "/Type /Encoding", "/BaseEncoding /WinAnsiEncoding", ">>", "endobj",
        "6 0 obj", "<<", "  /Font << /F1 4 0 R >>", "  /ProcSet [ /PDF /Text ]", ">>", "endobj",
    });
    EXPECT_EQ(written(), expected);
    EXPECT_EQ(state.objcount, 6);
    EXPECT_EQ(state.infoobj, 1);
    EXPECT_EQ(state.catalogobj, 2);
    EXPECT_EQ(state.pagesobj, 3);
    EXPECT_EQ(state.encodingobj, 5);
    EXPECT_EQ(state.resourcesobj, 6);
    // Object 1 starts after the header: "%PDF-1.2" plus CR is nine bytes, and the second line is
    // five bytes plus CR, giving 9 + 6 = 15.
    EXPECT_EQ(state.objoffsets.at(1), 15);
    for (std::int64_t object : {1, 4, 5, 6})
        EXPECT_EQ(lineAt(state.objoffsets.at(object)), std::to_string(object) + " 0 obj");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Prolog, EscapesPropertiesSoNoneCanEndItsStringEarly)
{
    layout();
    state.author = "a)b";
    state.creator = "back\\slash";
    state.keywords = "(open";
    state.subject = ") /Producer (evil";
    writer.writeheader();
    writer.writeprolog();
    const std::string all = written();
    EXPECT_NE(all.find("/Author (a\\)b)\r"), std::string::npos);
    EXPECT_NE(all.find("/Creator (back\\\\slash)\r"), std::string::npos);
    EXPECT_NE(all.find("/Keywords (\\(open)\r"), std::string::npos);
    EXPECT_NE(all.find("/Subject (\\) /Producer \\(evil)\r"), std::string::npos);
}

TEST_F(Prolog, CreationDatePadsEveryFieldToTwoDigits)
{
    // Each field from month to second is a single digit here, so each must be padded to two
    // digits.
    clock.time = {2031, 1, 2, 3, 4, 5};
    layout();
    writer.writeprolog();
    EXPECT_NE(written().find("/CreationDate (D:20310102030405)\r"), std::string::npos);
    clock.time = {2026, 12, 31, 23, 59, 58};
    layout();
    // The old output is cleared so that written() holds only the second prolog.
    files.files.clear();
    writer.writeprolog();
    EXPECT_NE(written().find("/CreationDate (D:20261231235958)\r"), std::string::npos);
}

TEST_F(Prolog, TheFourthFontNameIsWrittenAsItsCodePageBytes)
{
    // The font name's bytes go into /BaseFont as given, with no escaping or recoding.
    layout("\xCB\xCE\xCC\xE5", 10);
    writer.writeprolog();
    EXPECT_NE(written().find("/BaseFont /\xCB\xCE\xCC\xE5\r"), std::string::npos);
}

}  // namespace brevund
