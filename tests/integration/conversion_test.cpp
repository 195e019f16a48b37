/*
 * Runs the txt2pdf converter as a process on the sample text and on generated inputs, then checks
 * each PDF through pdfinfo, pdftotext, a byte comparison or a raw byte search. The fixture gives
 * every test a fresh temporary directory and an environment that pins the date and locale, so the
 * output can be compared byte for byte.
 */
#include "readers.h"

namespace brevund::testing {

class Conversion : public ::testing::Test {
protected:
    TempDir temp;
    // SOURCE_DATE_EPOCH fixes the embedded timestamps and LC_ALL=C removes locale effects; the
    // golden comparison depends on both.
    const std::vector<std::string> fixedDate = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C"};
};

TEST_F(Conversion, TheSampleConvertsAndReadsBack)
{
    const std::string pdf = temp.path("sample.pdf");
    const ProcessResult result = txt2pdf({SAMPLE_TXT, "-o", pdf}, fixedDate);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    expectSoundPdf(pdf);
    EXPECT_EQ(pdfinfo(pdf, "Pages"), "2");
    EXPECT_EQ(pdfinfo(pdf, "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(pdfinfo(pdf, "Producer"), "Brevund Text To PDF Converter");
    EXPECT_EQ(pdfinfo(pdf, "Creator"), "Brevund Text To PDF Converter");
    const std::string text = pdftotext(pdf);
    EXPECT_NE(text.find("Parentheses (like these) and backslashes \\ are escaped in the PDF."), std::string::npos);
    EXPECT_NE(text.find("Leading spaces are trimmed; tabs"), std::string::npos);
    EXPECT_NE(text.find("Page two begins here."), std::string::npos);
}

// The bytes of whole conversions, compared with files whose every line was read and checked by hand.
TEST_F(Conversion, MatchesTheGoldenFilesByteForByte)
{
    // Each case pairs a golden file name under GOLDEN_DIR with extra options. The output is
    // written under the same name, and the author and title carry parentheses and a backslash so
    // their escaping is pinned too.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"sample-default.pdf", {}},
        {"sample-courier12-legal-90.pdf",
         {"--font", "Courier", "--size", "12", "--paper", "legal", "--rotate", "90", "--author", "A. (Writer)",
          "--title", "Sample \\ golden", "--subject", "Tests", "--keywords", "pdf text"}},
    };
    for (const auto& [golden, options] : cases) {
        const std::string pdf = temp.path(golden);
        std::vector<std::string> args = {"--classic", SAMPLE_TXT, "-o", pdf};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_EQ(txt2pdf(args, fixedDate).status, 0);
        // firstDifference gives an empty string when the files match; the golden name is streamed
        // so a failure shows which case broke.
        EXPECT_EQ(firstDifference(readFile(std::string(GOLDEN_DIR) + "/" + golden), readFile(pdf)), "") << golden;
        expectSoundPdf(pdf);
    }
}

TEST_F(Conversion, EveryChoiceOfTheWindowsListsGivesItsPage)
{
    writeFile(temp.path("in.txt"), "Choice\r\n");
    struct Choice {
        std::vector<std::string> options;
        const char* size;
        const char* rotation;
    };
    // Each entry holds the options and the expected pdfinfo "Page size" and "Page rot". For
    // example, paper 14x11 at 72 points per inch gives 1008 x 792.
    const Choice choices[] = {
        {{"--font", "Courier", "--size", "8"}, "612 x 792 pts (letter)", "0"},
        {{"--font", "Arial", "--size", "20", "--rotate", "180"}, "612 x 792 pts (letter)", "180"},
        {{"--paper", "legal", "--size", "14", "--rotate", "270"}, "612 x 1008 pts", "270"},
        {{"--paper", "14x11", "--size", "18", "--rotate", "90"}, "1008 x 792 pts", "90"},
    };
    for (const auto& choice : choices) {
        std::vector<std::string> args = {temp.path("in.txt"), "-o", temp.path("out.pdf")};
        args.insert(args.end(), choice.options.begin(), choice.options.end());
        // This runs without fixedDate, and out.pdf is overwritten on each pass.
        ASSERT_EQ(txt2pdf(args).status, 0);
        expectSoundPdf(temp.path("out.pdf"));
        EXPECT_EQ(pdfinfo(temp.path("out.pdf"), "Page size"), choice.size);
        EXPECT_EQ(pdfinfo(temp.path("out.pdf"), "Page rot"), choice.rotation);
        EXPECT_NE(pdftotext(temp.path("out.pdf")).find("Choice"), std::string::npos);
    }
}

TEST_F(Conversion, PropertiesWithPdfSyntaxComeBackAsTyped)
{
    writeFile(temp.path("in.txt"), "x");
    const std::string pdf = temp.path("out.pdf");
    // The author is shaped like PDF syntax that would close the string and start a /Producer
    // entry. Checking Producer afterwards proves it stayed inside the string.
    ASSERT_EQ(txt2pdf({temp.path("in.txt"), "-o", pdf, "--title", "a)b(c\\", "--author", ") /Producer (evil"}).status, 0);
    expectSoundPdf(pdf);
    EXPECT_EQ(pdfinfo(pdf, "Title"), "a)b(c\\");
    EXPECT_EQ(pdfinfo(pdf, "Author"), ") /Producer (evil");
    EXPECT_EQ(pdfinfo(pdf, "Producer"), "Brevund Text To PDF Converter");
}

TEST_F(Conversion, ALongDocumentIsCompletePastSixteenHundredPages)
{
    std::string input;
    for (int line = 0; line < 2000 * 60; ++line)
        input += "line " + std::to_string(line) + "\r\n";
    writeFile(temp.path("long.txt"), input);
    const std::string pdf = temp.path("long.pdf");
    ASSERT_EQ(txt2pdf({"--classic", temp.path("long.txt"), "-o", pdf}).status, 0);
    expectSoundPdf(pdf);
    EXPECT_EQ(pdfinfo(pdf, "Pages"), "2000");
    EXPECT_NE(pdftotext(pdf).find("line 119999"), std::string::npos);
}

TEST_F(Conversion, TextInADoubleByteCodePageKeepsItsBytes)
{
    // "宋体" and a character whose trail byte is 5C, in code page 936.
    writeFile(temp.path("gbk.txt"), "\xCB\xCE\xCC\xE5 \x81\x5C(x)\r\n");
    const std::string pdf = temp.path("gbk.pdf");
    // The font name is passed as UTF-8 bytes while the locale is GBK.
    const ProcessResult result = txt2pdf({"--classic", temp.path("gbk.txt"), "-o", pdf, "--font", "\xE5\xAE\x8B\xE4\xBD\x93"},
                                         {"LC_ALL=zh_CN.GBK"});
    ASSERT_EQ(result.status, 0) << result.err;
    expectSoundPdf(pdf);
    const std::string bytes = readFile(pdf);
    EXPECT_NE(bytes.find("/BaseFont /\xCB\xCE\xCC\xE5\r"), std::string::npos);
    // The 5C trail byte is doubled and the parentheses escaped, so escaping works byte by byte and
    // does not skip the second byte of a double-byte character.
    EXPECT_NE(bytes.find("T* (\xCB\xCE\xCC\xE5 \x81\x5C\x5C\\(x\\)\r\n) Tj\r"), std::string::npos);
}

}  // namespace brevund::testing
