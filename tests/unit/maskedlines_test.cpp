// The masks of 64 bytes and the lines taken from them, at every vector width against the byte-at-a-time
// scan: bytes the scans look for at the edges of chunks and stretches, lines longer than a stretch.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pdf/linescan.h"
#include "pdf/maskedlines.h"
#include "scanwidths.h"

namespace brevund {

namespace {

class MaskedLinesWidth : public testing::TestWithParam<ScanWidth> {
protected:
    void SetUp() override
    {
        masker_ = chunkMasker(GetParam());
        if (masker_ == nullptr)
            GTEST_SKIP() << "this build or processor lacks the width";
    }
    ChunkMasker masker_ = nullptr;
};

// One special byte at each place around the edges of chunks (64 bytes) and stretches (16 chunks), in a
// text of ordinary bytes, and random texts of the bytes the scans look for.
std::vector<std::string> edgeTexts()
{
    std::vector<std::string> texts;
    const std::size_t places[] = {0, 1, 62, 63, 64, 65, 127, 128, 1023, 1024, 1025, 2047, 2048, 2049, 2111};
    for (const char special : std::string("\r\\()\f\x80\xFF\n"))
        for (const std::size_t place : places)
            for (const std::size_t size : {place + 1, place + 2, std::size_t{2112}, std::size_t{3000}}) {
                std::string text(size, 'x');
                text[place] = special;
                texts.push_back(text);
            }
    const std::string alphabet = std::string("\r\r\n\f\\()x \x80\xC3\xFF") + '\0';
    std::mt19937 random(11);
    for (int sample = 0; sample < 300; ++sample) {
        std::string text(random() % (sample < 200 ? 200 : 5000), 'a');
        const std::size_t density = 2 + random() % 200;  // from crowded to lines longer than a stretch
        for (char& c : text)
            if (random() % density == 0)
                c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

struct LineEnd {
    std::size_t end;
    LineTraits traits;
};

bool operator==(const LineEnd& a, const LineEnd& b)
{
    return a.end == b.end && a.traits.escapes == b.traits.escapes && a.traits.formfeed == b.traits.formfeed
           && a.traits.highbytes == b.traits.highbytes;
}

std::ostream& operator<<(std::ostream& out, const LineEnd& line)
{
    return out << "{end " << line.end << ", escapes " << line.traits.escapes << ", formfeed " << line.traits.formfeed
               << ", highbytes " << line.traits.highbytes << "}";
}

// Every line end of text and the traits before it, by the byte-at-a-time scan; the last at the text's end.
std::vector<LineEnd> scannedEnds(std::string_view text)
{
    std::vector<LineEnd> ends;
    for (std::size_t from = 0;;) {
        LineTraits traits;
        const std::size_t end = from + lineScanner(ScanWidth::Portable)(text.substr(from), traits);
        ends.push_back({end, traits});
        if (end == text.size())
            return ends;
        from = end + 1;
    }
}

}  // namespace

TEST_P(MaskedLinesWidth, ChunkMasksMatchThePortableOnes)
{
    // Every byte value in every place of a chunk, in a text of several chunks read from unaligned starts.
    std::string text(64 * 9 + 3, 'x');
    for (std::size_t at = 0; at < text.size(); ++at)
        text[at] = static_cast<char>((at * 7 + at / 64) % 256);
    for (std::size_t offset = 0; offset < 4; ++offset) {
        std::vector<ChunkMasks> expected(9), masks(9);
        chunkMasker(ScanWidth::Portable)(text.data() + offset, 9, expected.data());
        masker_(text.data() + offset, 9, masks.data());
        for (std::size_t chunk = 0; chunk < 9; ++chunk) {
            EXPECT_EQ(masks[chunk].crs, expected[chunk].crs) << offset << " " << chunk;
            EXPECT_EQ(masks[chunk].escapes, expected[chunk].escapes) << offset << " " << chunk;
            EXPECT_EQ(masks[chunk].formfeeds, expected[chunk].formfeeds) << offset << " " << chunk;
            EXPECT_EQ(masks[chunk].highbytes, expected[chunk].highbytes) << offset << " " << chunk;
        }
    }
    // The portable masks themselves, against the bytes.
    std::vector<ChunkMasks> portable(9);
    chunkMasker(ScanWidth::Portable)(text.data(), 9, portable.data());
    for (std::size_t at = 0; at < 64 * 9; ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const ChunkMasks& masks = portable[at / 64];
        const std::uint64_t bit = std::uint64_t{1} << (at % 64);
        EXPECT_EQ((masks.crs & bit) != 0, c == '\r') << at;
        EXPECT_EQ((masks.escapes & bit) != 0, c == '\\' || c == '(' || c == ')') << at;
        EXPECT_EQ((masks.formfeeds & bit) != 0, c == '\f') << at;
        EXPECT_EQ((masks.highbytes & bit) != 0, c >= 0x80) << at;
    }
}

TEST_P(MaskedLinesWidth, LineEndsAndTraitsMatchTheByteAtATimeScan)
{
    for (const std::string& text : edgeTexts()) {
        // From unaligned starts too, so that the chunks meet the bytes at other places.
        for (std::size_t offset = 0; offset < 3 && offset <= text.size(); ++offset) {
            const std::string_view view = std::string_view(text).substr(offset);
            MaskedLines lines(masker_, view);
            std::vector<LineEnd> ends;
            for (;;) {
                LineTraits traits;
                const std::size_t end = lines.next(traits);
                ends.push_back({end, traits});
                if (end == view.size())
                    break;
            }
            // The walk leaves bytes above 127 to its caller.
            std::vector<LineEnd> expected = scannedEnds(view);
            for (LineEnd& end : expected)
                end.traits.highbytes = false;
            EXPECT_EQ(ends, expected) << "text of " << view.size() << " bytes";
        }
    }
}

// The widths with masks of their own.
INSTANTIATE_TEST_SUITE_P(Widths, MaskedLinesWidth, testing::Values(ScanWidth::Portable, ScanWidth::Avx512), scanWidthName);

class LineScanWidth : public testing::TestWithParam<ScanWidth> {};

TEST_P(LineScanWidth, TheLineScannerMatchesThePortableOne)
{
    const LineScanner scan = lineScanner(GetParam());
    if (scan == nullptr)
        GTEST_SKIP() << "this build or processor lacks the width";
    for (const std::string& text : edgeTexts()) {
        LineTraits expected, traits;
        const std::size_t expectedEnd = lineScanner(ScanWidth::Portable)(text, expected);
        EXPECT_EQ((LineEnd{scan(text, traits), traits}), (LineEnd{expectedEnd, expected})) << text.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineScanWidth, everyScanWidth, scanWidthName);

}  // namespace brevund
