// The structural checker must notice each fault it is there to catch.
#include <gtest/gtest.h>

#include "convert/converter.h"
#include "fakeplatform.h"
#include "pdfcheck.h"

namespace brevund {

namespace {

// Runs a full conversion on the fake platform with nothing on disk: the input is placed under
// "in.txt" and the PDF is read back from "out.pdf". A failed conversion is reported as a test
// failure, not thrown.
std::string convertInMemory(const std::string& input)
{
    FakePlatform fake;
    Converter converter(fake.state, fake.platform);
    fake.files.files["in.txt"] = input;
    EXPECT_TRUE(converter.ConvertToPDF("in.txt", "out.pdf", "", "", "", "", "", "Courier", 12, 0, 8.5F, 11.0F));
    return fake.files.files["out.pdf"];
}

// ASSERT_NE in a void helper returns only from this helper. When the text is missing, the failure
// is recorded and the caller goes on with the text unchanged.
void replaceOnce(std::string& text, const std::string& what, const std::string& with)
{
    const auto at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

}  // namespace

TEST(PdfCheck, PassesOurOwnOutput)
{
    EXPECT_EQ(testing::checkPdf(convertInMemory("one\r\ntwo (\\) three\r\n\fpage two")), std::vector<std::string>{});
}

TEST(PdfCheck, CatchesEachKindOfFault)
{
    const std::string good = convertInMemory("one\r\ntwo (\\) three");
    // Each fault edits one spot of a known-good output, such as putting a byte into the length
    // object's value or breaking an escape in a content string. The checker must report at least
    // one problem for each edit.
    const std::tuple<const char*, std::string, std::string> faults[] = {
        {"a shifted object", "\r4 0 obj\r", "\r 4 0 obj\r"},
        {"a wrong stream length", "\r9 0 obj\r", "\r9 0 obj\r1"},
        {"a wrong page count", "/Count 1", "/Count 2"},
        {"an unescaped parenthesis", "two \\(", "two ("},
        {"a string ending on a lone backslash", "three\r\n) Tj", "three\\\r\n) Tj"},
        {"a wrong startxref", "startxref\r", "startxref\r1"},
    };
    for (const auto& [name, what, with] : faults) {
        std::string pdf = good;
        replaceOnce(pdf, what, with);
        EXPECT_FALSE(testing::checkPdf(pdf).empty()) << name;
    }
}

}  // namespace brevund
