// The line ends listed 64 bytes at a time and the lines taken from them, for every ISA against the
// byte-at-a-time scan: bytes the scans look for at the edges of chunks and stretches, lines longer
// than a stretch.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kerneltest.h"
#include "simd/maskedlines.h"

namespace brevund {

namespace {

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
    texts.push_back(std::string(1024, '\r'));  // a stretch of nothing but line ends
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
        const std::size_t end = from + kernelsFor(Isa::Portable)->scanToCr(text.substr(from), traits);
        ends.push_back({end, traits});
        if (end == text.size())
            return ends;
        from = end + 1;
    }
}

}  // namespace

TEST_P(KernelTest, TheListedCarriageReturnsAreThoseOfThePortableLister)
{
    // Every byte value in every place of a chunk, in stretches of every length from unaligned starts.
    std::string text(64 * 17 + 3, 'x');
    for (std::size_t at = 0; at < text.size(); ++at)
        text[at] = static_cast<char>((at * 7 + at / 64) % 256);
    for (std::size_t offset = 0; offset < 4; ++offset) {
        for (const std::size_t size : {0U, 1U, 63U, 64U, 65U, 130U, 1000U, 1024U}) {
            StretchListing<CarriageReturnLines> listing, expected;
            kernels().listCrLines(text.data() + offset, size, listing);
            portable().listCrLines(text.data() + offset, size, expected);
            ASSERT_EQ(listing.count, expected.count) << offset << " " << size;
            for (std::size_t end = 0; end < expected.count; ++end) {
                EXPECT_EQ(listing.ends[end].at, expected.ends[end].at) << offset << " " << size << " " << end;
                EXPECT_EQ(listing.ends[end].before, expected.ends[end].before) << offset << " " << size << " " << end;
            }
            EXPECT_EQ(listing.total, expected.total) << offset << " " << size;
        }
    }
}

TEST_P(KernelTest, TheMaskedWalkFindsTheLineEndsAndTraitsOfTheByteAtATimeScan)
{
    for (const std::string& text : edgeTexts()) {
        // From unaligned starts too, so that the chunks meet the bytes at other places.
        for (std::size_t offset = 0; offset < 3 && offset <= text.size(); ++offset) {
            const std::string_view view = std::string_view(text).substr(offset);
            MaskedLines lines(kernels().listCrLines, view);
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
            LineTraits after;
            EXPECT_EQ(lines.next(after), view.size());  // at the end it stays there, with nothing more
            EXPECT_EQ(after.escapes, 0U);
        }
    }
}

TEST_P(KernelTest, TheCarriageReturnScanFindsWhatThePortableScanFindsAcrossChunks)
{
    for (const std::string& text : edgeTexts()) {
        LineTraits expected, traits;
        const std::size_t expectedEnd = portable().scanToCr(text, expected);
        EXPECT_EQ((LineEnd{kernels().scanToCr(text, traits), traits}), (LineEnd{expectedEnd, expected})) << text.size();
    }
}

TEST(ListedLines, ThePortableListerListsEachCarriageReturnWithTheBytesBeforeIt)
{
    const std::string text = "a(b\r\f\\)\r\rx";
    StretchListing<CarriageReturnLines> listing;
    kernelsFor(Isa::Portable)->listCrLines(text.data(), text.size(), listing);
    ASSERT_EQ(listing.count, 3U);
    EXPECT_EQ(listing.ends[0].at, 3U);
    EXPECT_EQ(listing.ends[0].before, (std::array<std::uint16_t, 2>{1, 0}));
    EXPECT_EQ(listing.ends[1].at, 7U);
    EXPECT_EQ(listing.ends[1].before, (std::array<std::uint16_t, 2>{3, 1}));
    EXPECT_EQ(listing.ends[2].at, 8U);
    EXPECT_EQ(listing.total, (std::array<std::uint16_t, 2>{3, 1}));
}

}  // namespace brevund
