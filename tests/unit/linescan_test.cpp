// The classic reading's scans and copies of every ISA against the portable ones, on the same inputs at
// every offset and length.
#include <gtest/gtest.h>

#include <random>

#include "kerneltest.h"
#include "pdf/linescan.h"
#include "pdf/replacetext.h"

namespace brevund {

namespace {

// Texts built from the bytes the scans look for, between ordinary ones, with every length up to 100.
std::vector<std::string> mixedTexts()
{
    const std::string alphabet = std::string("\r\n\f\\()*& ]}!\"x\x80\xC3\xFF") + '\0';
    std::mt19937 random(5);
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 100; ++length) {
        for (int sample = 0; sample < 20; ++sample) {
            std::string text(length, 'a');
            for (char& c : text)
                if (random() % 4 == 0)
                    c = alphabet[random() % alphabet.size()];
            texts.push_back(text);
        }
    }
    return texts;
}

bool operator==(const LineTraits& a, const LineTraits& b)
{
    return a.escapes == b.escapes && a.formfeed == b.formfeed && a.highbytes == b.highbytes;
}

}  // namespace

TEST_P(KernelTest, TheCarriageReturnScansFindWhatThePortableScanFinds)
{
    for (const std::string& text : mixedTexts()) {
        // Start one to four bytes in, so that the vectors meet the text unaligned.
        for (std::size_t offset = 0; offset < 4 && offset <= text.size(); ++offset) {
            const std::string_view view = std::string_view(text).substr(offset);
            LineTraits expected, traits, stretch;
            const std::size_t expectedEnd = portable().scanToCr(view, expected);
            EXPECT_EQ(kernels().scanToCr(view, traits), expectedEnd) << view;
            EXPECT_TRUE(traits == expected) << view;
            EXPECT_EQ(kernels().scanStretchToCr(view, stretch), expectedEnd) << view;
            EXPECT_TRUE(stretch == expected) << view;
        }
    }
    // Long runs of ordinary bytes with a byte it looks for here and there, at every place of a run,
    // where the stretch scan passes over whole runs.
    for (const char special : std::string("\r\\()\f\x80")) {
        for (std::size_t at = 0; at < 300; at += 7) {
            std::string text(300, 'x');
            text[at] = special;
            text[299 - at / 2] = '(';
            LineTraits expected, traits;
            EXPECT_EQ(kernels().scanStretchToCr(text, traits), portable().scanToCr(text, expected)) << at;
            EXPECT_TRUE(traits == expected) << special << " at " << at;
        }
    }
}

TEST(LineScan, ThePortableScanCountsEachKindOfByteBeforeTheFirstCarriageReturn)
{
    LineTraits traits;
    const std::string text = std::string(20, 'a') + "(\\)\f\xE9" + std::string(20, 'b') + "\r(\r";
    EXPECT_EQ(kernelsFor(Isa::Portable)->scanToCr(text, traits), 45U);
    EXPECT_EQ(traits.escapes, 3U);
    EXPECT_TRUE(traits.formfeed);
    EXPECT_TRUE(traits.highbytes);
    EXPECT_EQ(traitsOf(text).escapes, 4U);  // a whole line: carriage returns are ordinary bytes
}

TEST_P(KernelTest, TheRightmostBreakIsThatOfTheByteAtATimeSearch)
{
    for (const std::string& text : mixedTexts())
        for (std::size_t offset = 0; offset < 4 && offset <= text.size(); ++offset)
            EXPECT_EQ(kernels().afterRightmostBreak(std::string_view(text).substr(offset)),
                      portable().afterRightmostBreak(std::string_view(text).substr(offset)))
                << text.substr(offset);
    // Each of the 19 break characters and no other byte, in a full block, in the first bytes and alone.
    for (int byte = 0; byte < 256; ++byte) {
        const bool isBreak = std::string_view("*&^%$#,. ;<=>[])}!\"").find(static_cast<char>(byte)) != std::string_view::npos;
        EXPECT_EQ(isBreakCharacter(static_cast<char>(byte)), isBreak) << byte;
        for (const std::size_t before : {std::size_t{70}, std::size_t{20}, std::size_t{3}}) {
            const std::string text = std::string(before, 'a') + static_cast<char>(byte) + std::string(40, 'a');
            EXPECT_EQ(kernels().afterRightmostBreak(text), isBreak ? before + 1 : 0U) << byte;
            EXPECT_EQ(kernels().afterRightmostBreak(text.substr(before, 1)), isBreak ? 1U : 0U) << byte;
        }
    }
}

TEST_P(KernelTest, TheLineCopyWritesEachByteAndNothingPastThem)
{
    // Every length across the steps of its moves (bytes, four, eight, sixteen, 64 and more), unaligned.
    std::string source(300, 'x');
    for (std::size_t at = 0; at < source.size(); ++at)
        source[at] = static_cast<char>('!' + at % 90);
    for (std::size_t size = 0; size <= 200; ++size) {
        for (std::size_t offset = 0; offset < 3; ++offset) {
            std::string out(240, '#');
            const char* const end = kernels().copyLine(out.data() + offset, source.data() + 5 + offset, size);
            EXPECT_EQ(end, out.data() + offset + size) << size;
            EXPECT_EQ(out.substr(offset, size), source.substr(5 + offset, size)) << size;
            EXPECT_EQ(out.substr(0, offset) + out.substr(offset + size), std::string(240 - size, '#')) << size;
        }
    }
}

TEST_P(KernelTest, TheEscapedCopyPutsABackslashBeforeEachEscapeAndWritesNothingPastIt)
{
    std::vector<std::string> texts = mixedTexts();
    // Escapes at the edges of 16- and 32-byte stretches, a stretch of nothing but escapes, long texts.
    for (const std::size_t place : {0U, 1U, 15U, 16U, 31U, 32U, 33U, 63U, 64U, 95U}) {
        std::string text(100, 'x');
        text[place] = '(';
        texts.push_back(text);
        texts.push_back(text.substr(0, place + 1));
    }
    texts.push_back(std::string(70, '\\'));
    texts.push_back(std::string(33, ')') + std::string(40, 'y') + std::string(31, '('));
    for (const std::string& text : texts) {
        const std::string escaped = ReplaceText(ReplaceText(ReplaceText(text, "\\", "\\\\"), "(", "\\("), ")", "\\)");
        // Guard bytes after the room the copy has: it must write exactly its bytes.
        std::string out(escaped.size() + 80, '#');
        EXPECT_EQ(kernels().copyEscaped(out.data(), text), out.data() + escaped.size()) << text;
        EXPECT_EQ(out, escaped + std::string(80, '#')) << text;
    }
}

}  // namespace brevund
