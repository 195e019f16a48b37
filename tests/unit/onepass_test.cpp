// The default reading's one pass over its bytes: line ends, findings and checks at every place a vector
// block, a read or the buffer can cut the text, against the byte-at-a-time answers.
#include <gtest/gtest.h>

#include <random>

#include "batchlane.h"
#include "kerneltest.h"
#include "platform/fake/memoryfilesystem.h"
#include "pdf/linescan.h"
#include "simd/maskedlines.h"
#include "text/cp1252lines.h"
#include "text/lineendscan.h"
#include "text/rawlines.h"
#include "text/utf8check.h"

namespace brevund {

namespace {

bool operator==(const LineFindings& a, const LineFindings& b)
{
    return a.traits.escapes == b.traits.escapes && a.traits.formfeed == b.traits.formfeed
           && a.traits.highbytes == b.traits.highbytes && a.tabs == b.tabs && a.trailing == b.trailing;
}

std::string describe(const LineFindings& f)
{
    return "escapes " + std::to_string(f.traits.escapes) + (f.traits.formfeed ? " formfeed" : "")
           + (f.traits.highbytes ? " highbytes" : "") + (f.tabs ? " tabs" : "") + " trailing " + std::to_string(f.trailing);
}

struct Line {
    std::string text;
    LineFindings findings;
};

// Every line of bytes through RawLines, each read handing back at most readSize bytes.
std::vector<Line> readLines(const std::string& bytes, std::size_t readSize)
{
    MemoryFileSystem files;
    files.files["in.txt"] = bytes;
    files.readSize = readSize;
    RawLines lines(files, "in.txt", "UTF-8");
    std::vector<Line> all;
    std::string_view line;
    LineFindings findings;
    while (lines.next(line, findings))
        all.push_back({std::string(line), findings});
    return all;
}

std::size_t scanToLineEndPortable(std::string_view text, LineFindings& findings)
{
    return kernelsFor(Isa::Portable)->scanToLineEnd(text, findings);
}

// The same lines found a byte at a time, with no buffer to cut them.
std::vector<Line> referenceLines(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::vector<Line> all;
    while (!bytes.empty()) {
        Line line;
        const std::size_t end = scanToLineEndPortable(bytes, line.findings);
        line.text = bytes.substr(0, end);
        all.push_back(line);
        const std::size_t after = end + (bytes.substr(end).starts_with("\r\n") ? 2 : 1);
        bytes.remove_prefix(std::min(after, bytes.size()));
    }
    return all;
}

// Long runs of ASCII with one byte of interest placed at each offset across two vector blocks, alone
// and right after a line end (where it belongs to the next line, not to the one the block ends).
std::vector<std::string> textsWithOneByteMoving()
{
    std::vector<std::string> texts;
    for (const std::string special : {"\n", "\r", "\r\n", "\t", "\f", "\b", "\x1B", "\\", "(", ")", "\xC3\xA9", "\x01"}) {
        for (std::size_t at = 0; at <= 70; ++at) {
            texts.push_back(std::string(at, 'a') + special + std::string(70 - at, 'b') + "\r\n");
            texts.push_back(std::string(at, 'a') + "\n" + special + std::string(70 - at, 'b'));
        }
    }
    return texts;
}

}  // namespace

TEST(LineEndScan, StopsAtTheFirstLineEndAndFindsWhatComesBefore)
{
    struct Case {
        std::string text;
        std::size_t end;
        LineFindings findings;
    };
    const std::string run(40, 'x');
    const Case cases[] = {
        {"", 0, {}},
        {run + "(a)\\b" + run + "\nlater \\", 85, {{3, false, false}, false}},
        {run + "\t" + run + "\r\f\xC3\xA9", 81, {{0, false, false}, true}},
        {"\f" + run + "\xC3\xA9\xE2\x82\xAC\r\n", 46, {{0, true, true}, false, 3}},
        {run + run + run, 120, {}},
        // BS and ESC ask for the line to be prepared, as tabs do.
        {run + "N\bN" + run + "\n", 83, {{0, false, false}, true}},
        {run + "\x1B[1m" + run + "\r", 84, {{0, false, false}, true}},
    };
    for (const Case& c : cases) {
        LineFindings vector, portable;
        EXPECT_EQ(scanToLineEnd(c.text, vector), c.end) << c.text;
        EXPECT_EQ(scanToLineEndPortable(c.text, portable), c.end) << c.text;
        EXPECT_TRUE(vector == c.findings) << c.text << ": " << describe(vector);
        EXPECT_TRUE(portable == c.findings) << c.text << ": " << describe(portable);
    }
    for (const std::string& text : textsWithOneByteMoving()) {
        LineFindings vector, portable;
        EXPECT_EQ(scanToLineEnd(text, vector), scanToLineEndPortable(text, portable)) << ::testing::PrintToString(text);
        EXPECT_TRUE(vector == portable) << ::testing::PrintToString(text) << ": " << describe(vector);
    }
}

// Each ISA's scan against the portable one: every byte of interest at every place of two blocks of
// sixty-four, with line ends before and after it, and the text ending at every length.
TEST_P(KernelTest, TheLineEndScanFindsWhatThePortableScanFinds)
{
    std::vector<std::string> texts;
    for (const std::string special : {"\n", "\r", "\t", "\f", "\\", "(", ")", "\xC3\xA9", "\xE2\x82\xAC", "\x80", "\xBF",
                                      "\xC0", "\xFF", "\x01", "\x0E", "'", "*"}) {
        for (std::size_t at = 0; at <= 140; ++at) {
            texts.push_back(std::string(at, 'a') + special + std::string(140 - at, '(') + "\r\n");
            texts.push_back(std::string(at, '\\') + "\n" + special + std::string(140 - at, 'b'));
            texts.push_back(std::string(at, 'a') + special);  // no line end: the text ends inside a block
        }
    }
    for (const std::string& text : texts) {
        // From an offset too, so that the blocks meet the text unaligned.
        for (const std::size_t offset : {0U, 1U, 33U}) {
            const std::string_view view = std::string_view(text).substr(std::min(offset, text.size()));
            LineFindings vector, portable;
            EXPECT_EQ(kernels().scanToLineEnd(view, vector), scanToLineEndPortable(view, portable)) << ::testing::PrintToString(view);
            EXPECT_TRUE(vector == portable) << ::testing::PrintToString(view) << ": " << describe(vector);
        }
    }
}

namespace {

// Where a batch's line from from on ends, a byte at a time: at its LF or CR, or at a tab, form feed, BS
// or ESC, which stops the batch; and what comes before.
std::size_t batchEndPortable(std::string_view text, std::size_t from, BatchFindings& findings)
{
    for (; from < text.size(); ++from) {
        const char c = text[from];
        if (c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\b' || c == '\x1B')
            break;
        findings.escapes += c == '\\' || c == '(' || c == ')';
        findings.highbytes |= static_cast<unsigned char>(c) >= 0x80;
        findings.trailing += (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    }
    return from;
}

}  // namespace

namespace {

// The line ends a lister of the default reading's lines (of the text as it stands, or converted to
// Windows-1252) lists in size bytes of text, with the bytes of each kind before each, against those a
// byte at a time: the third kind counts the bytes that third says.
template <typename Kind>
void expectListedAsTheBytesSay(StretchLister<Kind> lister, std::string_view text, bool (*third)(unsigned char))
{
    StretchListing<Kind> listing;
    lister(text.data(), text.size(), listing);
    std::size_t listed = 0;
    std::array<std::uint16_t, 3> counts{};
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool afterCr = at > 0 && text[at - 1] == '\r';
        if ((c == '\n' && !afterCr) || c == '\r' || c == '\t' || c == '\f' || c == '\b' || c == 0x1B) {
            ASSERT_LT(listed, listing.count) << at;
            EXPECT_EQ(listing.ends[listed].at, at);
            EXPECT_EQ(listing.ends[listed].before, counts) << at;
            ++listed;
            continue;
        }
        counts[0] = static_cast<std::uint16_t>(counts[0] + (c == '\\' || c == '(' || c == ')'));
        counts[1] = static_cast<std::uint16_t>(counts[1] + (c >= 0x80));
        counts[2] = static_cast<std::uint16_t>(counts[2] + third(c));
    }
    EXPECT_EQ(listing.count, listed);
    EXPECT_EQ(listing.total, counts);
}

}  // namespace

// Every byte value in every place of a chunk, in stretches of every length from unaligned starts, with
// CR LF inside a chunk and across two.
TEST_P(KernelTest, TheListedLineEndsAreThoseOfTheBytes)
{
    std::string text(64 * 17 + 3, 'x');
    for (std::size_t at = 0; at < text.size(); ++at)
        text[at] = static_cast<char>((at * 7 + at / 64) % 256);
    for (const std::size_t at : {63U, 128U, 193U, 258U, 300U, 401U, 1000U})
        text.replace(at, 2, "\r\n");
    const auto trailing = [](unsigned char c) { return c >= 0x80 && c < 0xC0; };
    // Windows-1252 bytes whose characters take three UTF-8 bytes.
    const auto threeBytes = [](unsigned char c) { return c >= 0x80 && c < 0xA0 && cp1252Character(c) >= 0x800; };
    for (std::size_t offset = 0; offset < 4; ++offset) {
        for (const std::size_t size : {0U, 1U, 63U, 64U, 65U, 130U, 1000U, 1024U}) {
            SCOPED_TRACE(::testing::Message() << "offset " << offset << ", size " << size);
            const std::string_view stretch(text.data() + offset, size);
            expectListedAsTheBytesSay<LineEndLines>(kernels().listLineEnds, stretch, trailing);
            expectListedAsTheBytesSay<ConvertedLines>(kernels().listConvertedLines, stretch, threeBytes);
        }
    }
}

TEST_P(KernelTest, TheMaskedWalkOfTheDefaultReadingFindsWhatTheByteAtATimeScanFinds)
{
    // One byte of interest moving across chunks, and random texts from crowded ones to lines longer
    // than a stretch of masks.
    std::vector<std::string> texts = textsWithOneByteMoving();
    const std::string alphabet = std::string("\n\r\r\n\t\f\b\x1B\\()x \xC3\xA9\x80\xFF") + '\0';
    std::mt19937 random(5);
    for (int sample = 0; sample < 200; ++sample) {
        std::string text(random() % (sample < 150 ? 300 : 5000), 'a');
        const std::size_t density = 2 + random() % 300;
        for (char& c : text)
            if (random() % density == 0)
                c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        for (std::size_t offset = 0; offset < 3 && offset <= text.size(); ++offset) {
            const std::string_view view = std::string_view(text).substr(offset);
            MaskedLinesOf<LineEndLines> walk(kernels().listLineEnds, view);
            for (std::size_t from = 0;;) {
                BatchFindings expected;
                const std::size_t expectedEnd = batchEndPortable(view, from, expected);
                BatchFindings found;
                std::size_t end = walk.next(found);
                if (end + 1 == from) {
                    // The LF of a CR LF, an end where its CR was in the masks before: nothing comes between.
                    EXPECT_EQ(found.escapes + found.trailing, 0U) << ::testing::PrintToString(view) << " from " << from;
                    end = walk.next(found);
                }
                ASSERT_EQ(end, expectedEnd) << ::testing::PrintToString(view) << " from " << from;
                EXPECT_EQ(found.escapes, expected.escapes) << ::testing::PrintToString(view) << " from " << from;
                EXPECT_EQ(found.trailing, expected.trailing) << ::testing::PrintToString(view) << " from " << from;
                EXPECT_EQ(found.highbytes, expected.highbytes) << ::testing::PrintToString(view) << " from " << from;
                if (end == view.size())
                    break;
                from = end + 1 + (view.substr(end).starts_with("\r\n") ? 1 : 0);
            }
        }
    }
}

TEST_P(KernelTest, TheAsciiPrefixEndsAtTheFirstHighByte)
{
    for (std::size_t at = 0; at <= 140; ++at) {
        EXPECT_EQ(kernels().asciiPrefix(std::string(at, 'a') + "\x80" + std::string(20, 'b')), at);
        EXPECT_EQ(kernels().asciiPrefix(std::string(at, 'a') + "\xFF"), at);
        EXPECT_EQ(kernels().asciiPrefix(std::string(at, 'a')), at);
    }
}

TEST_P(KernelTest, OnlyCharactersFromU0300OnMayNeedComposing)
{
    for (std::size_t at = 0; at <= 140; ++at) {
        const std::string run(at, 'a');
        EXPECT_FALSE(kernels().mayNeedComposing(run + "\xC3\xA9\xCB\xBF" + run)) << at;  // é and U+02FF
        EXPECT_TRUE(kernels().mayNeedComposing(run + "e\xCC\x81" + run)) << at;           // e and U+0301
        EXPECT_TRUE(kernels().mayNeedComposing(run + "\xE2\x84\xAB")) << at;              // the angstrom sign
    }
}

TEST(LineEndScan, ADecomposedLetterIsComposed)
{
    std::string composed = "e\xCC\x81";
    EXPECT_TRUE(composeLine(composed));
    EXPECT_EQ(composed, "\xC3\xA9");
}

TEST(RawLines, LinesAndFindingsDoNotDependOnWhereReadsEnd)
{
    std::vector<std::string> texts = textsWithOneByteMoving();
    texts.push_back("\xEF\xBB\xBF" "after a mark\r\r\n\n\rlast (no end)");
    texts.push_back(std::string(300, 'a') + "\r");           // a CR last: no further line
    texts.push_back(std::string(300, 'a') + "\r\n\n" + "b");  // CR LF, then an empty line
    for (const std::string& text : texts) {
        const std::vector<Line> expected = referenceLines(text);
        for (const std::size_t readSize : {1U, 2U, 15U, 16U, 17U, 31U, 33U, 1U << 20}) {
            const std::vector<Line> got = readLines(text, readSize);
            ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(text) << " read " << readSize;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].text, expected[i].text) << ::testing::PrintToString(text) << " read " << readSize;
                EXPECT_TRUE(got[i].findings == expected[i].findings)
                    << ::testing::PrintToString(text) << " read " << readSize << ": " << describe(got[i].findings);
            }
        }
    }
}

TEST(RawLines, ALineLongerThanAPartComesInPartsThatJoinToIt)
{
    const std::string longLine = std::string(RawLines::blockSize + 100, 'a') + "\xC3\xA9" + std::string(300000, 'b');
    const std::vector<Line> got = readLines("first\n" + longLine + "\r\nlast", 1 << 20);
    ASSERT_GE(got.size(), 4U);
    EXPECT_EQ(got.front().text, "first");
    EXPECT_EQ(got.back().text, "last");
    std::string joined;
    bool highbytes = false;
    for (std::size_t i = 1; i + 1 < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(got[i].text.size(), defaultLinePart);
        EXPECT_EQ(got[i].findings.traits.continues, i + 2 < got.size());
        highbytes = highbytes || got[i].findings.traits.highbytes;
        joined += got[i].text;
    }
    EXPECT_TRUE(joined == longLine);
    EXPECT_TRUE(highbytes);
    EXPECT_FALSE(got.back().findings.traits.continues);
}

TEST(RawLines, InvalidUtf8IsReportedAtItsOffsetInTheFile)
{
    struct Case {
        std::string bytes;
        std::uint64_t offset;
        const char* reason;
    };
    const std::string run(100, 'a');
    const Case cases[] = {
        {"ok\n" + run + "\xC3(\n", 103, notValidText},                        // after a long stretch of ASCII
        {"\xEF\xBB\xBF" "ok\r\n" + run + "\xC3\xA9\xFF\n", 109, notValidText},  // the mark counts in the offset
        {run + "\xE4\xB8\n", 100, notValidText},                              // cut off by a line end
        {run + "\xE4\xB8", 100, endsInsideCharacter},                         // cut off by the end of the file
        {run + "\xED\xA0\x80", 100, notValidText},                            // a surrogate
        {run + "\xE0\x80\x80\n", 100, notValidText},                         // an overlong form
        {run + "\xC0\xAF\n", 100, notValidText},
        {run + "\xEF\xBF\xBD\xF4\x90\x80\x80\n", 103, notValidText},          // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        for (const std::size_t readSize : {1U, 7U, 1U << 20}) {
            try {
                readLines(c.bytes, readSize);
                ADD_FAILURE() << "no error in " << ::testing::PrintToString(c.bytes);
            } catch (const DecodeError& error) {
                EXPECT_EQ(error.offset, c.offset) << ::testing::PrintToString(c.bytes) << " read " << readSize;
                EXPECT_STREQ(error.what(), c.reason) << ::testing::PrintToString(c.bytes);
            }
        }
    }
    // The same check on pieces: a character cut off at the end of a piece may go on in the next.
    EXPECT_EQ(checkUtf8(run + "\xE4\xB8").stop, Utf8Check::Stop::CutOff);
    EXPECT_EQ(checkUtf8(run + "\xE4\xB8").valid, 100U);
    EXPECT_EQ(checkUtf8(run + "\xE4\xB8\xAD").stop, Utf8Check::Stop::End);
}

TEST(Cp1252Lines, AsciiGoesAsItStandsAndTheRestIsPrepared)
{
    struct Case {
        std::string bytes;
        std::string line;  // Windows-1252
        LineTraits traits;
    };
    const std::string run(50, 'a');
    const Case cases[] = {
        {run + " (x)   \r\n", run + " (x)", {2, false, false}},         // end spaces go, escapes stay counted
        {run + "\xC3\xA9\n", run + "\xE9", {0, false, true}},            // ASCII but its last character
        {run + "\t(b)\n", run + "      (b)", {2, false, false}},         // a tab after a long ASCII run
        {"\f" + run + "\xE2\x82\xAC \r", "\f" + run + "\x80", {0, true, true}},
        {"   \t  \n", "", {0, false, false}},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.files["in.txt"] = c.bytes + "next\n";
        Cp1252Lines lines(files, "in.txt", "UTF-8", 8, true);
        std::string_view line;
        LineTraits traits;
        ASSERT_TRUE(lines.nextline(line, traits));
        EXPECT_EQ(line, c.line) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(traits.escapes, c.traits.escapes) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(traits.formfeed, c.traits.formfeed) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(traits.highbytes, c.traits.highbytes) << ::testing::PrintToString(c.bytes);
        ASSERT_TRUE(lines.nextline(line, traits));
        EXPECT_EQ(line, "next");
        EXPECT_FALSE(lines.nextline(line, traits));
    }
}

TEST(Cp1252Lines, LinesConvertedInStretchesAreThoseConvertedOneByOne)
{
    // Lines of Windows-1252 characters, with now and then one that is not (which ends a stretch) or
    // that composes, tabs, and every kind of line end, read in pieces of several sizes.
    const std::string pieces[] = {"plain words ", "caf\xC3\xA9 ", "\xE2\x80\x9Cq\xE2\x80\x9D ", "\xE2\x82\xAC 5 ", "\xC5\xBD ",
                                  "\t", "  ", "(x) ", "\xD0\x96 ", "e\xCC\x81 ", "\xE4\xB8\xAD", "\xC5\x93"};
    const std::string ends[] = {"\n", "\r\n", "\r"};
    std::uint32_t random = 11;
    const auto draw = [&random](std::size_t n) { return (random = random * 1103515245 + 12345) / 65536 % n; };
    std::string text;
    std::vector<std::string> expected;
    for (int line = 0; line < 400; ++line) {
        std::string raw;
        for (std::size_t i = 1 + draw(12); i > 0; --i)  // never empty: an LF right after a CR would join its line end
            raw += pieces[draw(draw(5) == 0 ? std::size(pieces) : 8)];
        text += raw + ends[draw(3)];
        prepareLine(raw, 8);
        toCp1252(raw);
        expected.push_back(raw);
    }
    for (const std::size_t readSize : {1U, 7U, 33U, 1U << 20}) {
        MemoryFileSystem files;
        files.files["in.txt"] = text;
        files.readSize = readSize;
        Cp1252Lines lines(files, "in.txt", "UTF-8", 8, true);
        std::string_view line;
        LineTraits traits;
        for (const std::string& want : expected) {
            ASSERT_TRUE(lines.nextline(line, traits)) << "read " << readSize;
            ASSERT_EQ(line, want) << "read " << readSize;
            const LineTraits of = traitsOf(want);
            EXPECT_EQ(traits.escapes, of.escapes);
            EXPECT_EQ(traits.formfeed, of.formfeed);
            EXPECT_EQ(traits.highbytes, of.highbytes);
        }
        EXPECT_FALSE(lines.nextline(line, traits));
    }
}

namespace {

// The batch lane of Cp1252Lines with the kernels of isa, walking its lines as walk says.
void expectTheBatchLaneWritesWhatNextlineWrites(Isa isa, LineWalk walk)
{
    // The default reading: leading spaces kept, the text read in blocks of a few bytes.
    const SourceMaker cp1252Lines = [isa, walk](FakePlatform& fake, const Flow&, std::size_t blocksize) {
        fake.files.readSize = blocksize;
        return std::make_unique<Cp1252Lines>(fake.files, "in.txt", "UTF-8", 8, true, Cp1252Lines::Text::Known, isa, walk);
    };
    const auto expectSame = [&](const std::string& input, const std::string& name) {
        expectSameAsOneByOne({input, CodePage(), 10, 4, true}, name, cp1252Lines, {1, 2, 3, 5, 7, 11, 64, 1 << 20});
    };
    const std::pair<std::string, std::string> cases[] = {
        {"LF, CR LF and CR", "one\ntwo\r\nthree\rfour\n\n\r\n\rfive\r"},
        {"no line end at the end", "ab\ncaf\xC3\xA9"},
        {"a byte-order mark", "\xEF\xBB\xBF" "ab\ncd\n"},
        {"spaces before and after", "  lead\ntrail   \n   \n 012345678 \n  caf\xC3\xA9  \n"},
        {"tabs", "a\tb\n\tcaf\xC3\xA9\nc\n"},
        {"form feeds", "a\n\fb\nc\xC3\xA9\fd\ne\n"},
        {"escapes around the width", "1234567(\n12345678(\n123456789(\n\\\\\\\\\\\n(((((\n((((((\n\xC3\xA9(((((((((\n"},
        // Ten characters of two and three bytes fit a width of ten; eleven wrap.
        {"characters beyond ASCII around the width",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n"
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\n"
         "123456789\xC3\xA9   \n"},
        {"long lines that wrap", "Hello world, this is a t\xC3\xA9st\nb\nc d e f g h i j k l m n\n"},
        {"decomposed letters and a character beyond Windows-1252", "e\xCC\x81t\xC3\xA9\n\xD0\x96" "a\nb\xC3\xA9\n"},
        // Where the conversion stops inside a line, after lines already converted in the same go.
        {"a stretch that ends inside a line", "ab\ncaf\xC3\xA9\nab\nna\xC3\xAFve \xD0\x96\nx\xC3\xA9\nna\xC3\xAFve e\xCC\x81\n"},
    };
    for (const auto& [name, input] : cases)
        expectSame(input, name);
    // Many short lines, so that a batch runs across chunks and stretches of masks, with every kind of
    // line end at every place of a chunk (a CR LF split between two chunks among them).
    std::string shortLines;
    const std::string words[] = {"", "a", "(b)", "caf\xC3\xA9", "  x  ", "\xE2\x82\xAC" "5", "\\", "abcdefg"};
    const std::string lineEnds[] = {"\n", "\r\n", "\r"};
    for (std::size_t line = 0; line < 700; ++line)
        shortLines += words[line % std::size(words)] + lineEnds[line % 7 % 3];
    expectSameAsOneByOne({shortLines, CodePage(), 10, 40, true}, "short lines", cp1252Lines, {1, 64, 1000, 1 << 20});
    // Every Windows-1252 character beyond ASCII, of two UTF-8 bytes and of three, on lines of one to
    // nine characters with every kind of line end: where the lines are walked in the converted text,
    // each line's UTF-8 is longer than its converted bytes by a count of its own.
    std::string latin;
    std::size_t onLine = 0;
    for (int round = 0; round < 3; ++round) {
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            if (cp1252Character(static_cast<unsigned char>(byte)) == 0)
                continue;
            appendUtf8(latin, cp1252Character(static_cast<unsigned char>(byte)));
            if (++onLine == byte % 9 + 1) {
                latin += lineEnds[(byte + static_cast<unsigned>(round)) % 3];
                onLine = 0;
            }
        }
    }
    expectSameAsOneByOne({latin, CodePage(), 10, 40, true}, "every character beyond ASCII", cp1252Lines, {1, 64, 1000, 1 << 20});
    std::mt19937 random(3);
    const std::string pieces[] = {"ab", " ", "  ", "\t", "(", ")", "\\", "\f", "\n", "\r", "\r\n", "caf\xC3\xA9",
                                  "\xE2\x82\xAC", "\xE2\x80\x9Cq\xE2\x80\x9D", "e\xCC\x81", "wrapping words here"};
    for (int sample = 0; sample < 30; ++sample) {
        std::string input;
        for (std::size_t i = random() % 80; i > 0; --i)
            input += pieces[random() % std::size(pieces)];
        expectSame(input, "sample " + std::to_string(sample));
    }
}

}  // namespace

// The batch lane's lines found with each ISA's kernels, by the masked walk and a line at a time.
TEST_P(KernelTest, TheBatchLaneOfWindows1252WritesWhatNextlineWrites)
{
    for (const LineWalk walk : {LineWalk::Masked, LineWalk::Scanned})
        expectTheBatchLaneWritesWhatNextlineWrites(isa(), walk);
}

}  // namespace brevund
