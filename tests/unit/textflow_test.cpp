#include "writerfixture.h"

namespace brevund {

using Pieces = std::vector<std::vector<std::string>>;

class TextFlow : public WriterTest {
protected:
    // Flows input with the given line and character limits; returns the shown texts page by page.
    Pieces flow(const std::string& input, std::int32_t linesperpage = 50, std::int32_t linechars = 10)
    {
        files.files["in.txt"] = input;
        layout();
        state.linesperpage = linesperpage;
        state.linechars = linechars;
        writer.writeheader();
        writer.writeprolog();
        writer.writetext();
        return pages();
    }
};

TEST_F(TextFlow, FillsEachPageUpToTheLineLimit)
{
    EXPECT_EQ(flow("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", 3), (Pieces{{"1", "2", "3"}, {"4", "5", "6"}, {"7"}}));
    EXPECT_EQ(state.pagecount, 3);
    EXPECT_EQ(state.pageline, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TextFlow, WrapsAfterTheRightmostBreakCharacterInTheHeadsSecondHalf)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Hello world, this is a test", {"Hello ", "world, ", "this is a ", "test"}},
        {"abcd efghijklmnop", {"abcd ", "efghijklmn", "op"}},
        {"abc efghijklmnop", {"abc efghij", "klmnop"}},
        {"0123456789", {"0123456789"}},                 // exactly the limit: not wrapped
        {"a-b-c-d-e-f-g", {"a-b-c-d-e-", "f-g"}},       // the hyphen is no break character
        {"(((((", {"\\(\\(\\(\\(\\(", }},               // each escaped parenthesis counts two
        {"((((((", {"\\(\\(\\(\\(\\(", "\\("}},
    };
    for (const auto& [input, pieces] : cases) {
        files.files.clear();
        EXPECT_EQ(flow(input), Pieces{pieces}) << input;
    }
}

TEST_F(TextFlow, AWrappedLineCountsOneMoreLineThanItsPieces)
{
    EXPECT_EQ(flow("a\rb\rabcdefghijklm\rc\rd\re", 3, 10),
              (Pieces{{"a", "b", "abcdefghij"}, {"klm", "c"}, {"d", "e"}}));
}

TEST_F(TextFlow, FormFeedsStartPagesBeforeTheirPieces)
{
    EXPECT_EQ(flow("\fone\rtwo"), (Pieces{{}, {"\fone", "two"}}));
    files.files.clear();
    // Every piece up to the one that holds the last form feed begins a new page.
    EXPECT_EQ(flow("x\rabcdefghij\fklmnopqrstuvwxyz"),
              (Pieces{{"x"}, {"abcdefghij"}, {"\fklmnopqrs", "tuvwxyz"}}));
}

TEST_F(TextFlow, EscapesTrimsAndKeepsTabsAndLoneLineFeeds)
{
    EXPECT_EQ(flow("  (a\\b)  \r\r   \r\tx\ny\r\n", 50, 40),
              (Pieces{{"\\(a\\\\b\\)", "", "", "\tx\ny"}}));
}

TEST_F(TextFlow, ACutWithoutABreakCharacterKeepsEscapePairsWhole)
{
    // The head "abcdefghi\" would end on the backslash that escapes "(".
    EXPECT_EQ(flow("abcdefghi(xyz"), (Pieces{{"abcdefghi", "\\(xyz"}}));
    files.files.clear();
    EXPECT_EQ(flow("abcdefghi\\xyz"), (Pieces{{"abcdefghi", "\\\\xyz"}}));
}

TEST_F(TextFlow, NeverSplitsAMultiByteCharacter)
{
    platform.codepage = CodePage(CodePage::Kind::Utf8);
    std::string accents;
    for (int i = 0; i < 13; ++i)
        accents += "\xC3\xA9";
    EXPECT_EQ(flow(accents), (Pieces{{accents.substr(0, 20), accents.substr(20)}}));
}

TEST_F(TextFlow, DoublesATrailByte5CInADoubleByteCodePage)
{
    platform.codepage = CodePage(CodePage::Kind::Gbk);
    // The doubled 5C stays with its character at the end of a piece.
    EXPECT_EQ(flow("aaaaaaaaa\x81\x5C" "b\x81\x40\x81\x40"),
              (Pieces{{"aaaaaaaaa\x81\x5C\x5C", "b\x81\x40\x81\x40"}}));
    files.files.clear();
    // A trail byte 5D is part of its character, not the break character "]".
    EXPECT_EQ(flow("aaaaaa\x81\x5D" "cccccc"), (Pieces{{"aaaaaa\x81\x5D" "ccc", "ccc"}}));
}

TEST_F(TextFlow, ALeadByteBeforeAnEscapedParenthesisIsACharacterOfItsOwn)
{
    platform.codepage = CodePage(CodePage::Kind::Gbk);
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // The ")" at position 10 is a break character; the backslash belongs to it, not to the lead byte.
        {"abcdefg\x81)xyz", {"abcdefg\x81\\)", "xyz"}},
        // Lead byte, backslash and "(" are three characters: the cut keeps the escape pair whole.
        {"abcdefgh\x81(xyz", {"abcdefgh\x81", "\\(xyz"}},
        // A trail byte 5C doubled by the escaping stays one character with its lead byte.
        {"abcdefgh\x81\\xyz", {"abcdefgh\x81\\\\x", "yz"}},
    };
    for (const auto& [input, pieces] : cases) {
        files.files.clear();
        EXPECT_EQ(flow(input), Pieces{pieces}) << input;
    }
}

TEST_F(TextFlow, LinesFromAnotherSourceAndLeadingSpacesKept)
{
    // Already decoded lines in the output code page, as a reading of another encoding hands them over.
    class Lines : public LineSource {
    public:
        explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
        bool nextline(std::string_view& line, LineTraits& traits) override
        {
            if (next_ == lines_.size())
                return false;
            line = lines_[next_++];
            traits = traitsOf(line);
            return true;
        }
        CodePage codepage() const override { return CodePage(CodePage::Kind::SingleByte); }

    private:
        std::vector<std::string> lines_;
        std::size_t next_ = 0;
    };
    platform.codepage = CodePage(CodePage::Kind::Utf8);  // the source's code page counts, not the system's
    PdfWriter indenting(state, platform, WriterSettings{.keepleadingspaces = true});
    layout();
    state.linechars = 10;
    Lines lines({"  (indented)  ", "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9", "\fnext\rpage"});
    indenting.writetext(lines);
    EXPECT_EQ(pages(), (Pieces{{"  \\(indent", "ed\\)", "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9", "\xE9"},
                               {"\fnext\rpage"}}));
}

TEST_F(TextFlow, AMissingInputIsReportedBeforeAnyPage)
{
    layout();
    writer.writetext();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot open the file 'in.txt': No such file or directory"});
    EXPECT_EQ(state.pagecount, 0);
    EXPECT_EQ(written(), "");
    EXPECT_TRUE(state.stagefailed);
}

}  // namespace brevund
