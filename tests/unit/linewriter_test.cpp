#include <random>

#include "writerfixture.h"

namespace brevund {

using LineWriter = WriterTest;

TEST_F(LineWriter, EndsEveryLineWithACarriageReturnAndCountsBytes)
{
    layout();
    writer.writeheader();
    EXPECT_EQ(state.filepos, 15);
    writer.writeline("");
    EXPECT_EQ(state.filepos, 16);
    EXPECT_EQ(written(), "%PDF-1.2\r%\xE2\xE3\xCF\xD3\r\r");
}

TEST_F(LineWriter, WritesOutOnlyWhenTheBufferPassesTheLimit)
{
    layout();
    writer.writeline(std::string(31999, 'a'));  // 32000 characters with its CR: not more than the limit
    EXPECT_TRUE(files.writeouts.empty());
    writer.writeline("b");
    ASSERT_EQ(files.writeouts, std::vector<std::size_t>{32002});
    EXPECT_EQ(state.outbuffer.view(), "");

    writer.writeline("c");
    writer.writeline(std::string(40000, 'd'));  // a long line goes out whole, with what was buffered
    EXPECT_EQ(files.writeouts.back(), 40003U);

    writer.writeline("%%EOF", true);
    EXPECT_EQ(files.writeouts.back(), 6U);
    EXPECT_EQ(static_cast<std::int64_t>(files.output("out.pdf").size()), state.filepos);
}

TEST_F(LineWriter, TheLimitCountsCharactersWhilePositionsCountBytes)
{
    platform.codepage = CodePage(CodePage::Kind::Utf8);
    layout();
    std::string accents;
    for (int i = 0; i < 20000; ++i)
        accents += "\xC3\xA9";
    writer.writeline(accents);  // 40000 bytes but 20000 characters
    EXPECT_TRUE(files.writeouts.empty());
    EXPECT_EQ(state.filepos, 40001);
}

TEST_F(LineWriter, ALeadByteBeforeAnEscapedParenthesisCountsOnceInTheLimit)
{
    platform.codepage = CodePage(CodePage::Kind::Gbk);
    layout();
    std::string escaped;
    for (int i = 0; i < 10667; ++i)
        escaped += "\x81\\(";  // three characters each: a lone lead byte and an escape pair
    writer.writeline(escaped);   // 32001 characters and the CR: past the limit
    EXPECT_EQ(files.writeouts, std::vector<std::size_t>{32002});
}

// Many short lines of multi-byte characters: each write-out comes at the first line that takes the
// characters past the limit, wherever the count of the buffer is taken.
class LineWriterCount : public WriterTest {
protected:
    // pieces: bytes and the characters they make.
    void expectWriteOutsWhereARunningCountSays(CodePage codepage,
                                               const std::vector<std::pair<std::string, std::size_t>>& pieces)
    {
        platform.codepage = codepage;
        layout();
        std::mt19937 random(3);
        std::vector<std::size_t> expected;
        std::size_t chars = 0;
        std::size_t bytes = 0;
        for (int line = 0; line < 4000; ++line) {
            std::string text;
            for (std::size_t i = random() % 40; i > 0; --i) {
                const auto& [bytesOfPiece, charsOfPiece] = pieces[random() % pieces.size()];
                text += bytesOfPiece;
                chars += charsOfPiece;
            }
            writer.writeline(text);
            chars += 1;  // the CR
            bytes += text.size() + 1;
            if (chars > 32000) {
                expected.push_back(bytes);
                chars = bytes = 0;
            }
        }
        ASSERT_GE(expected.size(), 2U);
        EXPECT_EQ(files.writeouts, expected);
    }
};

TEST_F(LineWriterCount, Utf8)
{
    expectWriteOutsWhereARunningCountSays(CodePage(CodePage::Kind::Utf8),
                                          {{"\xC3\xA9", 1}, {"\xE4\xB8\xAD", 1}, {"a", 1}, {"\xF0\x9F\x98\x80", 1}, {"\xE4\xB8", 2}});
}

TEST_F(LineWriterCount, DoubleByteEscaped)
{
    // A character whose trail byte 5C carries its escape; a lone lead byte before an escape pair.
    expectWriteOutsWhereARunningCountSays(CodePage(CodePage::Kind::Gbk),
                                          {{"\xCB\xCE", 1}, {"a", 1}, {"\\(", 2}, {"\x81\x5C\x5C", 1}, {"\x81\\(", 3}});
}

TEST_F(LineWriter, OpensTheOutputOnceAndPutsItInPlaceWhenClosedComplete)
{
    layout();
    files.files["out.pdf"] = "old";
    for (int i = 0; i < 5; ++i)
        writer.writeline(std::string(40000, 'a'));
    writer.writeline("%%EOF", true);
    EXPECT_EQ(files.writeouts.size(), 6U);
    EXPECT_EQ(files.outputsOpened, 1);
    EXPECT_EQ(files.outputsOpen, 1);
    EXPECT_EQ(files.files["out.pdf"], "old") << "the old file stays until the new one is complete";
    writer.closeoutput(true);
    EXPECT_EQ(files.outputsOpen, 0);
    EXPECT_EQ(static_cast<std::int64_t>(files.files["out.pdf"].size()), state.filepos);
    EXPECT_EQ(files.files.size(), 1U);
}

TEST_F(LineWriter, AnIncompleteOutputIsDroppedAndTheOldOneStays)
{
    layout();
    files.files["out.pdf"] = "old";
    writer.writeline(std::string(40000, 'a'));
    writer.closeoutput(false);
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"out.pdf", "old"}}));
    EXPECT_FALSE(state.writeerror);
}

TEST_F(LineWriter, AFailedWriteOutIsRememberedAndTheNextOneTriesAgain)
{
    layout();
    state.outfile = "missing/out.pdf";
    writer.writeline("lost", true);
    const std::string failure = "Cannot write the file 'missing/out.pdf': No such file or directory";
    EXPECT_EQ(state.writeerror, failure);
    EXPECT_EQ(state.outbuffer.view(), "");
    EXPECT_EQ(state.filepos, 5);
    EXPECT_TRUE(messages.shown.empty());

    files.folders.insert("missing");
    writer.writeline("kept", true);
    EXPECT_EQ(state.writeerror, failure);  // the first failure stays the one reported
    writer.closeoutput(true);
    EXPECT_EQ(files.files.count("missing/out.pdf"), 0U) << "a document with a lost chunk is not put in place";
    EXPECT_TRUE(files.files.empty());
}

}  // namespace brevund
