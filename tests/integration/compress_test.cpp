// --compress: the same document with its content streams compressed with Flate.
#include "readers.h"

namespace brevund::testing {

namespace {

// The same fixed timestamp and C locale as elsewhere, so runs can be compared byte for byte.
const std::vector<std::string> fixedDate = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C"};

// The file as qpdf writes it with every stream decoded: the same for the same document.
std::string decoded(const TempDir& temp, const std::string& pdf)
{
    // The name comes from a hash of the PDF's path, so each PDF gets its own decoded copy in the
    // temporary folder.
    const std::string out = temp.path("decoded-" + std::to_string(std::hash<std::string>{}(pdf)) + ".pdf");
    // --static-id gives a fixed document ID and --stream-data=uncompress decodes every stream, so
    // the same document gives the same bytes.
    const ProcessResult qpdf = runProcess({"qpdf", "--static-id", "--stream-data=uncompress", pdf, out});
    // qpdf exits with 3 when it wrote the file but had warnings, so that counts as a success here.
    EXPECT_TRUE(qpdf.status == 0 || qpdf.status == 3) << qpdf.err;
    return readFile(out);
}

}  // namespace

TEST(Compression, TheSameDocumentInFewerBytes)
{
    TempDir temp;
    // Escapes, wrapped lines, form feeds and chunks of output larger than one write-out.
    std::string many;
    for (int line = 0; line < 3000; ++line)
        many += "Line " + std::to_string(line) + " (with \\ escapes) and words enough to wrap a line of the page,"
                + " more words, still more words, and then the end\r\n" + (line % 700 == 0 ? "\f" : "");
    const std::pair<const char*, std::string> inputs[] = {
        {"sample", readFile(SAMPLE_TXT)},
        {"many", many},
        {"one-line", "x"},
    };
    for (const auto& [name, text] : inputs) {
        SCOPED_TRACE(name);
        const std::string input = temp.path(std::string(name) + ".txt");
        writeFile(input, text);
        const std::string plain = temp.path(std::string(name) + ".pdf");
        const std::string compressed = temp.path(std::string(name) + "-z.pdf");
        const ProcessResult run = txt2pdf({"--classic", "--compress", "--font", "Courier", "--size", "8", input,
                                           "-o", compressed},
                                          fixedDate);
        ASSERT_EQ(run.status, 0) << run.err;
        const ProcessResult same = txt2pdf({"--classic", "--font", "Courier", "--size", "8", input, "-o", plain},
                                           fixedDate);
        ASSERT_EQ(same.status, 0) << same.err;

        EXPECT_EQ(qpdfProblems(compressed), std::vector<std::string>{});
        EXPECT_EQ(runProcess({"mutool", "info", compressed}).status, 0);
        // Compressed or not, the file starts with the header "%PDF-1.2" followed by a CR.
        EXPECT_EQ(readFile(compressed).rfind("%PDF-1.2\r", 0), 0U);
        EXPECT_NE(readFile(compressed).find("/Filter /FlateDecode"), std::string::npos);
        EXPECT_EQ(pdftotext(compressed), pdftotext(plain));
        // Decoded, the two files are one document, byte for byte.
        EXPECT_EQ(decoded(temp, compressed), decoded(temp, plain));
        // Only inputs over 1000 bytes must at least halve; "x" gives streams too small to shrink
        // that much.
        if (text.size() > 1000) {
            EXPECT_LT(readFile(compressed).size() * 2, readFile(plain).size());
        }
    }
}

TEST(Compression, TheDefaultReadingCompressesBothOfItsPaths)
{
    TempDir temp;
    const std::vector<std::string> utf8 = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"};
    std::string windows1252;
    std::string multiscript;
    for (int line = 0; line < 2000; ++line) {
        windows1252 += "  café line " + std::to_string(line) + " (indented) with € and words enough to wrap\n";
        multiscript += "\tЛиния " + std::to_string(line) + " 中文 ελληνικά and more words to fill the line\n";
    }
    // One text keeps within Windows-1252 and the other goes beyond it, so each of the default
    // reading's two paths is compressed.
    for (const auto& [name, text] : {std::pair{"windows-1252", windows1252}, std::pair{"multiscript", multiscript}}) {
        SCOPED_TRACE(name);
        const std::string input = temp.path(std::string(name) + ".txt");
        writeFile(input, text);
        const std::string plain = temp.path(std::string(name) + ".pdf");
        const std::string compressed = temp.path(std::string(name) + "-z.pdf");
        ASSERT_EQ(txt2pdf({"--compress", input, "-o", compressed}, utf8).status, 0);
        ASSERT_EQ(txt2pdf({"--no-compress", input, "-o", plain}, utf8).status, 0);
        EXPECT_EQ(qpdfProblems(compressed), std::vector<std::string>{});
        EXPECT_EQ(pdftotext(compressed), pdftotext(plain));
        EXPECT_EQ(decoded(temp, compressed), decoded(temp, plain));
        // Both texts are long and repetitive, so the compressed file must be under half the plain
        // one.
        EXPECT_LT(readFile(compressed).size() * 2, readFile(plain).size());
    }
}

}  // namespace brevund::testing
