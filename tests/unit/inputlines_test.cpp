// Input lines read in blocks: every block size and every read size give the lines of a whole read.
#include <gtest/gtest.h>

#include "fakeplatform.h"
#include "pdf/inputlines.h"

namespace brevund {

namespace {

// One line as the tests compare it, with the traits that were reported alongside its bytes; the
// defaulted == compares all four fields.
struct ReadLine {
    std::string text;
    std::size_t escapes;
    bool formfeed;
    bool highbytes;
    bool operator==(const ReadLine&) const = default;
};

// The bytes of a line too long to hold, read again in pieces of at most readsize.
std::string readAgain(LongLine& line, std::size_t readsize)
{
    // The buffer is sized from line.size(), and read returns 0 once at reaches the end, which ends
    // the loop.
    std::string text(line.size(), '\0');
    std::size_t at = 0;
    while (const std::size_t got = line.read(at, text.data() + at, std::min(readsize, text.size() - at)))
        at += got;
    EXPECT_EQ(at, text.size());
    // The escape count built up while the long line was split across blocks must equal a fresh
    // count taken over its whole text.
    EXPECT_EQ(line.traits().escapes, traitsOf(text).escapes);
    return text;
}

// pipe: the file cannot be read again, so a long line is held whole.
std::vector<ReadLine> readAll(const std::string& input, std::size_t blocksize, std::size_t readsize, bool pipe)
{
    MemoryFileSystem files;
    files.files["in.txt"] = input;
    // readSize limits how many bytes each read of the fake file returns, so the reads split
    // differently from the blocks.
    files.readSize = readsize;
    if (pipe)
        files.pipes.insert("in.txt");
    // blocksize is the most bytes InputLines holds at once; a longer line is handed over as a
    // LongLine.
    InputLines lines(files.openForReading("in.txt"), CodePage(), blocksize);
    std::vector<ReadLine> result;
    std::string_view line;
    LineTraits traits;
    while (lines.nextline(line, traits)) {
        LongLine* held = lines.longline();
        // traits.held is true exactly when no LongLine is returned, that is, when the line came
        // whole in the view.
        EXPECT_EQ(held == nullptr, traits.held);
        // A LongLine appears only for a file that can be read again, never for a pipe; it comes
        // with an empty view and has at least blocksize bytes.
        EXPECT_TRUE(held == nullptr || (!pipe && line.empty() && held->size() >= blocksize));
        result.push_back({held != nullptr ? readAgain(*held, readsize) : std::string(line), traits.escapes, traits.formfeed,
                          traits.highbytes});
    }
    return result;
}

}  // namespace

TEST(InputLines, BlockEndsAnywhereGiveTheSameLines)
{
    // CR or CR LF ends a line, while a lone LF stays in its line's text. In "a\rb\r\r\nc" the
    // first CR ends "b" and the following CR LF ends an empty line. Each backslash and parenthesis
    // counts as one escape, so "x" plus four backslashes and "(" gives 5. A line end at the very
    // end of the input adds no further empty line.
    const std::pair<std::string, std::vector<ReadLine>> cases[] = {
        {"ab\r\ncd\r\n", {{"ab", 0, false, false}, {"cd", 0, false, false}}},
        {"a\rb\r\r\nc", {{"a", 0, false, false}, {"b", 0, false, false}, {"", 0, false, false}, {"c", 0, false, false}}},
        {"\n\r\n\n", {{"\n", 0, false, false}, {"\n", 0, false, false}}},  // a lone LF is part of its line
        {"x\\\\\\\\(\r\n)\\", {{"x\\\\\\\\(", 5, false, false}, {")\\", 2, false, false}}},  // escape runs
        {"\xE6\x96\x87\xE5\xAD\x97\r\n\f\xC3\xA9\r", {{"\xE6\x96\x87\xE5\xAD\x97", 0, false, true}, {"\f\xC3\xA9", 0, true, true}}},
        {std::string(100, 'x') + "(\r\n" + "y", {{std::string(100, 'x') + "(", 1, false, false}, {"y", 0, false, false}}},
        {"\r", {{"", 0, false, false}}},
        {"\r\n\r\n", {{"", 0, false, false}, {"", 0, false, false}}},
    };
    for (const auto& [input, expected] : cases) {
        // Block sizes 1 to 9 put a block boundary at every offset of the short inputs, including
        // between a CR and its LF.
        for (std::size_t blocksize = 1; blocksize <= 9; ++blocksize)
            for (std::size_t readsize : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20})
                for (const bool pipe : {true, false})
                    EXPECT_EQ(readAll(input, blocksize, readsize, pipe), expected)
                        << "block " << blocksize << ", reads of " << readsize << (pipe ? ", a pipe: " : ", a file: ") << input;
    }
}

TEST(InputLines, ALongLineIsPassedOnceForWhatTheWrappingNeedsFirst)
{
    struct Case {
        std::string line;
        std::uint64_t firstnonspace, endnonspace, lastformfeed;
        std::size_t escapesbeforeformfeed;
    };
    // none is the value reported when the held line has no form feed.
    const std::uint64_t none = LongLine::none;
    // firstnonspace is the line's size when it is all spaces (10), and endnonspace is one past the
    // last non-space, 0 when there is none. A form feed counts as a non-space, which gives 20 and
    // 21. In "\f(((\fx\f)" the last form feed is at 6, after the three "(".
    const Case cases[] = {
        {"   ab(c\\d)  ", 3, 10, none, 0},
        {"\f(((\fx\f)", 0, 8, 6, 3},  // the last form feed, after three escapes
        {"          ", 10, 0, none, 0},       // spaces only
        {"x" + std::string(20, ' '), 0, 1, none, 0},
        {std::string(20, ' ') + "\f" + std::string(20, ' '), 20, 21, 20, 0},
    };
    for (const auto& [text, firstnonspace, endnonspace, lastformfeed, escapesbeforeformfeed] : cases) {
        for (const std::size_t blocksize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
            MemoryFileSystem files;
            // The leading "ab" line is read first, the middle line is longer than each block size
            // and comes back held, and the two CR LFs then give one empty line.
            files.files["in.txt"] = "ab\r\n" + text + "\r\n\r\n";
            InputLines lines(files.openForReading("in.txt"), CodePage(), blocksize);
            std::string_view line;
            LineTraits traits;
            ASSERT_TRUE(lines.nextline(line, traits));
            ASSERT_TRUE(lines.nextline(line, traits));
            LongLine* held = lines.longline();
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(held->size(), text.size());
            EXPECT_EQ(held->firstnonspace(), firstnonspace) << text << ", block " << blocksize;
            EXPECT_EQ(held->endnonspace(), endnonspace) << text << ", block " << blocksize;
            EXPECT_EQ(held->lastformfeed(), lastformfeed) << text << ", block " << blocksize;
            EXPECT_EQ(held->escapesbeforeformfeed(), escapesbeforeformfeed) << text << ", block " << blocksize;
            // The line end after it is passed whole: one empty line follows, and then the end.
            ASSERT_TRUE(lines.nextline(line, traits));
            EXPECT_EQ(line, "");
            EXPECT_FALSE(lines.nextline(line, traits));
        }
    }
}

TEST(InputLines, AFailedReadIsThrown)
{
    class FailingFile : public InputFile {
    public:
        std::size_t read(char*, std::size_t) override { throw std::runtime_error("Cannot read the file 'in.txt': I/O error"); }
    };
    // With no block size given, the failing read's exception passes out of nextline unchanged.
    InputLines lines(std::make_unique<FailingFile>(), CodePage());
    std::string_view line;
    LineTraits traits;
    EXPECT_THROW(lines.nextline(line, traits), std::runtime_error);
}

}  // namespace brevund
