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
    EXPECT_EQ(state.outbuffer, "");

    writer.writeline("c");
    writer.writeline(std::string(40000, 'd'));  // a long line goes out whole, with what was buffered
    EXPECT_EQ(files.writeouts.back(), 40003U);

    writer.writeline("%%EOF", true);
    EXPECT_EQ(files.writeouts.back(), 6U);
    EXPECT_EQ(static_cast<std::int64_t>(files.files["out.pdf"].size()), state.filepos);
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

TEST_F(LineWriter, OpensTheOutputOnceAndHoldsItOpenUntilClosed)
{
    layout();
    for (int i = 0; i < 5; ++i)
        writer.writeline(std::string(40000, 'a'));
    writer.writeline("%%EOF", true);
    EXPECT_EQ(files.writeouts.size(), 6U);
    EXPECT_EQ(files.outputsOpened, 1);
    EXPECT_EQ(files.outputsOpen, 1);
    writer.closeoutput();
    EXPECT_EQ(files.outputsOpen, 0);
    EXPECT_EQ(static_cast<std::int64_t>(files.files["out.pdf"].size()), state.filepos);
}

TEST_F(LineWriter, AFailedWriteOutIsRememberedAndTheNextOneTriesAgain)
{
    layout();
    state.outfile = "missing/out.pdf";
    writer.writeline("lost", true);
    EXPECT_EQ(state.writeerror, "No such file or directory");
    EXPECT_EQ(state.outbuffer, "");
    EXPECT_EQ(state.filepos, 5);
    EXPECT_TRUE(messages.shown.empty());

    files.folders.insert("missing");
    writer.writeline("kept", true);
    EXPECT_EQ(files.files["missing/out.pdf"], "kept\r");
    EXPECT_EQ(state.writeerror, "No such file or directory");  // the first failure stays the one reported
}

}  // namespace brevund
