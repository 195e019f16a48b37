// Lines longer than the reader's block, read again in windows: the same PDF as a line held whole.
#include <gtest/gtest.h>

#include <random>

#include "fakeplatform.h"
#include "pdf/inputlines.h"
#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

struct Flow {
    std::string input;
    CodePage codepage = CodePage();
    std::int32_t linechars = 10;
    std::int32_t linesperpage = 5;
    bool keepleadingspaces = false;
};

struct Result {
    std::string pdf;
    std::vector<std::string> messages;
    bool stagefailed;
};

// The text flow over the input read in blocks of blocksize. pipe: the input cannot be read again, so
// a long line is held whole. rewritten: what reading again finds, as if the file changed meanwhile.
Result run(const Flow& flow, std::size_t blocksize, bool pipe, const std::string* rewritten = nullptr)
{
    FakePlatform fake;
    fake.platform.codepage = flow.codepage;
    fake.files.files["in.txt"] = flow.input;
    if (pipe)
        fake.files.pipes.insert("in.txt");
    if (rewritten != nullptr)
        fake.files.rewritten["in.txt"] = *rewritten;
    PdfWriter writer(fake.state, fake.platform, WriterSettings{.keepleadingspaces = flow.keepleadingspaces});
    writer.initlayout("Courier", 12, 0, 8.5F, 11.0F);
    fake.state.infile = "in.txt";
    fake.state.outfile = "out.pdf";
    fake.state.linechars = flow.linechars;
    fake.state.linesperpage = flow.linesperpage;
    writer.writeheader();
    writer.writeprolog();
    InputLines lines(fake.files.openForReading("in.txt"), flow.codepage, blocksize);
    writer.writetext(lines);
    return {fake.files.output("out.pdf") + std::string(fake.state.outbuffer.view()), fake.messages.texts(), fake.state.stagefailed};
}

// Every block size and both kinds of input give the bytes of the whole line held in one block.
void expectSameAsHeld(const Flow& flow, const std::string& name)
{
    const Result held = run(flow, std::size_t{1} << 20, true);
    ASSERT_TRUE(held.messages.empty()) << name;
    for (const std::size_t blocksize : std::initializer_list<std::size_t>{1, 2, 3, 5, 8, 16, 61}) {
        for (const bool pipe : {false, true}) {
            const Result result = run(flow, blocksize, pipe);
            EXPECT_EQ(result.messages, std::vector<std::string>{}) << name;
            EXPECT_TRUE(result.pdf == held.pdf) << name << ", block " << blocksize << (pipe ? ", a pipe" : ", a file");
        }
    }
}

std::string repeated(std::string_view text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

}  // namespace

TEST(LongLines, FormFeedsAnywhereInALongLine)
{
    const std::string xs(100, 'x');
    for (const std::size_t at : std::initializer_list<std::size_t>{0, 1, 9, 10, 11, 37, 60, 98, 99}) {
        std::string line = xs;
        line[at] = '\f';
        expectSameAsHeld({"a\r\n" + line + "\r\nb"}, "a form feed at " + std::to_string(at));
        // Two form feeds: the pieces up to the one holding the last start pages.
        line[at / 3] = '\f';
        expectSameAsHeld({line + "\r" + line}, "form feeds at " + std::to_string(at / 3) + " and " + std::to_string(at));
    }
    // Escapes before the last form feed move it in the escaped text.
    expectSameAsHeld({repeated("(\\)", 20) + "\f" + repeated("ab(", 20) + "\fcd" + repeated(")", 30)}, "escapes and form feeds");
}

TEST(LongLines, SpacesTrimmedAcrossBlocks)
{
    const std::string spaces(37, ' ');
    const std::pair<const char*, std::string> lines[] = {
        {"trailing spaces", repeated("word, ", 12) + spaces},
        {"leading spaces", spaces + repeated("word ", 12)},
        {"spaces only", spaces + spaces},
        {"one character among spaces", spaces + "(" + spaces},
        {"a form feed among spaces", spaces + "\f" + spaces + "x"},
    };
    for (const auto& [name, line] : lines)
        for (const bool keep : {false, true})
            expectSameAsHeld({.input = line + "\r\n" + line, .keepleadingspaces = keep}, name);
}

TEST(LongLines, EscapePairsAndLineEndsAtBlockEnds)
{
    for (const int run : {1, 2, 3, 7, 8}) {
        // Runs of backslashes and parentheses straddle the reads and the wrapping's windows.
        const std::string escapes = std::string(static_cast<std::size_t>(run), '\\') + "(" + std::string(static_cast<std::size_t>(run), ')');
        expectSameAsHeld({repeated("abcdefg" + escapes, 9)}, "runs of " + std::to_string(run));
        expectSameAsHeld({repeated("abc " + escapes, 9), CodePage(CodePage::Kind::Utf8)}, "runs of " + std::to_string(run) + " in UTF-8");
    }
    // Lines of every length around the block sizes, each ending in CR LF or a CR alone.
    std::string lines;
    for (std::size_t length = 0; length < 70; ++length)
        lines += std::string(length, 'y') + (length % 2 == 0 ? "\r\n" : "\r");
    expectSameAsHeld({lines + "\n"}, "line ends");
    // A limit far beyond the line: the window holds the line, not what the limit could ask for.
    expectSameAsHeld({.input = repeated("abc(\\)\f ", 30), .linechars = 1 << 30}, "a limit larger than any line");
}

TEST(LongLines, MultiByteCharactersInALongLine)
{
    const std::pair<CodePage::Kind, std::string> texts[] = {
        {CodePage::Kind::Utf8, repeated("\xE6\x96\x87\xC3\xA9 a\xF0\x9F\x98\x80(", 15)},
        {CodePage::Kind::Utf8, repeated("\xC3\xA9", 80) + "\xE6\x96"},  // cut short at the end
        {CodePage::Kind::Gbk, repeated("\x81\x5C\x81(\x81\x40 \x81\x30\x81\x30", 15)},
        {CodePage::Kind::Gbk, repeated("ab\x81\\\\)", 25)},
    };
    for (const auto& [kind, text] : texts)
        expectSameAsHeld({text + "\r\n" + text, CodePage(kind)}, "code page text " + text);
}

TEST(LongLines, RandomLinesGiveTheSameBytes)
{
    std::mt19937 random(11);
    const std::string alphabet = "aaaaaaaaab  ,.()\\\f\r\n\xC3\xA9\x81";
    for (int sample = 0; sample < 40; ++sample) {
        std::string input;
        const std::size_t size = random() % 400;
        for (std::size_t i = 0; i < size; ++i)
            input += alphabet[random() % alphabet.size()];
        const auto kind = static_cast<CodePage::Kind>(random() % 3);
        expectSameAsHeld({input, CodePage(kind), static_cast<std::int32_t>(2 + random() % 30), 4, sample % 2 == 0},
                         "sample " + std::to_string(sample));
    }
}

TEST(LongLines, AFileChangedBeforeItsLineIsReadAgainEndsWithAnError)
{
    const std::string line = repeated("abcdefghi(", 10) + "\f" + std::string(50, 'x');
    const std::string before = "first\r\n" + line + "\r\nlast";
    auto changed = [&](std::size_t at, std::string_view with) {
        std::string text = before;
        return text.replace(7 + at, with.size(), with);
    };
    const std::pair<const char*, std::string> changes[] = {
        {"a parenthesis more", changed(20, "(")},
        {"a parenthesis fewer", changed(9, "x")},
        {"a line end inside", changed(30, "\r")},
        {"a form feed further on", changed(140, "\f")},
        {"a form feed fewer", changed(100, "x")},
        {"a byte above 127", changed(3, "\xE9")},
        {"cut short", before.substr(0, 60)},
    };
    for (const auto& [name, rewritten] : changes) {
        const Result result = run({before}, 16, false, &rewritten);
        EXPECT_EQ(result.messages, std::vector<std::string>{"Cannot read the file 'in.txt': it changed while it was being read"})
            << name;
        EXPECT_TRUE(result.stagefailed) << name;
    }
    // Unchanged, it reads through.
    const Result unchanged = run({before}, 16, false, &before);
    EXPECT_TRUE(unchanged.messages.empty());
    EXPECT_FALSE(unchanged.stagefailed);
}

}  // namespace brevund
