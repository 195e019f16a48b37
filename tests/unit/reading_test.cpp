// The default reading's pieces: lines, their preparation, Windows-1252 and wrapping.
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "fonts/unicodelibraries.h"
#include "kerneltest.h"
#include "pdf/utf8.h"
#include "platform/fake/memoryfilesystem.h"
#include "text/cp1252.h"
#include "text/lines.h"
#include "text/linewrap.h"
#include "text/utf8check.h"

namespace brevund {

namespace {

// readSize: the most bytes one read of the input hands back.
std::vector<std::string> rawLines(const std::string& bytes, const std::string& encoding = "UTF-8",
                                  std::size_t readSize = 1 << 20)
{
    MemoryFileSystem files;
    files.files["in.txt"] = bytes;
    files.readSize = readSize;
    RawLines lines(files, "in.txt", encoding);
    std::vector<std::string> all;
    for (std::string line; lines.next(line);)
        all.push_back(line);
    return all;
}

}  // namespace

TEST(RawLines, EndAtLfCrLfOrCrAndAtTheEndOfTheFile)
{
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"\r\r\n\n", {"", "", ""}},
        {"\xEF\xBB\xBF" "a\n", {"a"}},
        {"\xEF\xBB\xBF", {}},
        {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},  // only at the start is it a byte-order mark
        {"\f\n", {"\f"}},
    };
    for (const auto& [bytes, lines] : cases) {
        EXPECT_EQ(rawLines(bytes), lines) << ::testing::PrintToString(bytes);
        // Input that arrives a byte at a time, as from a pipe: every CR LF and character is split.
        EXPECT_EQ(rawLines(bytes, "UTF-8", 1), lines) << ::testing::PrintToString(bytes);
    }
}

TEST(RawLines, ACrLfSplitBetweenTwoReadsIsOneLineEnd)
{
    // The decoder reads 64 KiB at a time: put the CR last in the first read, and a character across it.
    for (const std::size_t crAt : {65535U, 65534U}) {
        const std::string first(crAt, 'x');
        EXPECT_EQ(rawLines(first + "\r\nnext"), (std::vector<std::string>{first, "next"})) << crAt;
        EXPECT_EQ(rawLines(first + "\r"), (std::vector<std::string>{first})) << crAt;
    }
    const std::string head(65535, 'x');
    EXPECT_EQ(rawLines(head + "\xC3\xA9\n"), (std::vector<std::string>{head + "\xC3\xA9"}));
}

TEST(PrepareLine, ComposesExpandsTabsAndTrimsTheEnd)
{
    const std::tuple<std::string, int, std::string> cases[] = {
        {"  indented   ", 8, "  indented"},
        {"\tx", 8, "        x"},
        {"ab\tc\td", 4, "ab  c   d"},
        {"\t", 8, ""},                                   // a tab at the end is trailing space
        {"\xE4\xB8\xAD\tx", 4, "\xE4\xB8\xAD  x"},       // an ideograph takes two columns
        {"e\xCC\x81\tx", 4, "\xC3\xA9   x"},             // composed before the columns are counted
        {"A\xCC\x8A" "B", 8, "\xC3\x85" "B"},            // A and a ring above become Å
        {"\xE2\x84\xAB", 8, "\xC3\x85"},                 // the angstrom sign is Å in NFC
        {"\xE2\x80\x80|\xE2\x84\xA6", 8, "\xE2\x80\x82|\xCE\xA9"},  // en quad and ohm sign: en space, omega
        {"\xE2\x80\x9C" "e\xCC\x81\xE2\x80\x9D \xE2\x82\xAC", 8, "\xE2\x80\x9C\xC3\xA9\xE2\x80\x9D \xE2\x82\xAC"},  // “é” € around an e and its accent
        {"\xE2\x80\x93 \xE2\x82\xAC \xE2\x84\xA2 \xE2\x80\xA6", 8, "\xE2\x80\x93 \xE2\x82\xAC \xE2\x84\xA2 \xE2\x80\xA6"},  // – € ™ … as they are
    };
    for (const auto& [line, tabSize, prepared] : cases) {
        std::string text = line;
        prepareLine(text, tabSize);
        EXPECT_EQ(text, prepared) << ::testing::PrintToString(line);
    }
}

// composeLine leaves the normaliser out for lines it knows to be composed: it must agree with it on every
// character after a letter that combining marks compose with.
TEST(PrepareLine, ComposesAsTheNormaliserDoesAfterEveryCharacter)
{
    std::size_t differing = 0;
    for (char32_t c = 0x80; c < 0x30000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string line = "a";
        appendUtf8(line, c);
        std::string byNormaliser = line;
        std::string byLine = line;
        const bool changed = unicodeLibraries().compose(byNormaliser);
        if (composeLine(byLine) != changed || byLine != byNormaliser)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << (++differing > 10 ? " (and more)" : "");
        if (differing > 10)
            break;
    }
}

TEST(Cp1252, HoldsLatin1AndTheTwentySevenOfBytes80To9F)
{
    EXPECT_EQ(cp1252Byte(U'a'), 'a');
    EXPECT_EQ(cp1252Byte(U'\u00E9'), 0xE9);
    EXPECT_EQ(cp1252Byte(U'\u20AC'), 0x80);
    EXPECT_EQ(cp1252Byte(U'\u0178'), 0x9F);
    EXPECT_EQ(cp1252Byte(U'\u201C'), 0x93);
    EXPECT_EQ(cp1252Byte(U'\u0081'), std::nullopt);  // C1 controls are not in it
    EXPECT_EQ(cp1252Byte(U'\u0416'), std::nullopt);
    std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D";
    toCp1252(text);
    EXPECT_EQ(text, "caf\xE9 \x80 \x93q\x94");
}

// Each ISA's one-pass conversion held against the slow ways, a character at a time: where the UTF-8
// stops being valid, and where a character outside Windows-1252 stands.
TEST_P(KernelTest, TheConversionToWindows1252StopsWhereTheUtf8OrTheCharacterSetEnds)
{
    const auto expected = [](const std::string& utf8) {
        const std::size_t valid = checkUtf8(utf8).valid;
        std::string bytes;
        std::size_t at = 0;
        while (at < valid) {
            std::size_t next = at;
            const auto byte = cp1252Byte(nextCodePoint(utf8, next));
            if (!byte)
                break;
            bytes += static_cast<char>(*byte);
            at = next;
        }
        return std::make_pair(at, bytes);
    };
    // Pieces that the one pass takes: every character of Windows-1252 beyond ASCII. Pieces it stops at:
    // the characters next to those (U+0100 after U+00FF, U+0153 and U+0154, U+20AC and U+20AD, ...),
    // the same last byte after another lead (U+2012, U+2152), C1 controls, a combining mark, bytes that
    // are not UTF-8.
    std::vector<std::string> inside;
    std::vector<std::string> outside = {"\xE2\x80\x92", "\xE2\x85\x92", "\xE2\x88\x80", "\xCC\x81", "\xE4\xB8\xAD",
                                        "\xF0\x9D\x90\x80", "\xC3", "\xC3(", "\xE2\x82", "\xE2\x82(", "\xFF", "\x80",
                                        "\xC0\xA9", "\xED\xA0\x80", "\xC5"};
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const char32_t c = cp1252Character(static_cast<unsigned char>(byte));
        const char32_t own = c == 0 ? char32_t{byte} : c;  // a C1 control where the byte has no character
        for (const char32_t near : {own, char32_t{own - 1}, char32_t{own + 1}}) {
            std::string utf8;
            appendUtf8(utf8, near);
            (cp1252Byte(near) ? inside : outside).push_back(utf8);
        }
    }
    std::uint32_t random = 7;
    const auto draw = [&random](std::size_t n) { return (random = random * 1103515245 + 12345) / 65536 % n; };
    for (int round = 0; round < 3000; ++round) {
        // Enough to cross a few blocks of thirty-two bytes, the odd piece from outside at any place.
        std::string text;
        const std::size_t pieces = draw(40);
        for (std::size_t i = 0; i < pieces; ++i) {
            if (draw(30) == 0)
                text += outside[draw(outside.size())];
            else if (draw(3) == 0)
                text += inside[draw(inside.size())];
            else
                text.append(draw(20), static_cast<char>('a' + draw(26)));
        }
        const auto [read, bytes] = expected(text);
        // The slack after the text holds bytes that would stop the conversion, were they taken.
        const std::string input = text + std::string(cp1252Slack, '\xC0');
        const std::string_view view(input.data(), text.size());
        std::vector<char> out(text.size() + cp1252Slack);
        const Cp1252Stretch stretch = kernels().utf8ToCp1252(view, out.data());
        SCOPED_TRACE(::testing::PrintToString(text));
        ASSERT_EQ(stretch.read, read);
        EXPECT_EQ(std::string(out.data(), stretch.written), bytes);
        const bool added = bytes.find_first_of("\x80\x8E\x9E") != std::string::npos;
        EXPECT_EQ(stretch.addedInPdf13, added);
        // The whole-text check: the text, and the part before where it stops.
        for (const std::size_t length : {text.size(), read}) {
            bool addedWhole = false;
            EXPECT_EQ(kernels().isCp1252Text(view.substr(0, length), addedWhole), length == read) << length;
            if (length == read) {
                EXPECT_EQ(addedWhole, added);
            }
        }
    }
}

// Each ISA's conversion against the portable one: a table of pieces, each at every
// place of three blocks of sixty-four (so that its bytes fall on both sides of every block edge), after
// text of Windows-1252 characters, and with a character after it that the conversion takes or not.
// The bytes after the text would finish a character the text ends inside, were they taken.
TEST_P(KernelTest, TheConversionToWindows1252StopsWhereThePortableOneStopsAtEveryPlace)
{
    std::vector<std::string> pieces = {
        "\xC2\xA0", "\xC2\xBF", "\xC3\x80", "\xC3\xBF",  // Latin-1 from its first to its last
        "\xC2\x80", "\xC2\x9F",                            // C1 controls, which Windows-1252 lacks
        "\xC0\xA9", "\xC1\xBF", "\xE0\x82\xAC", "\xF0\x82\x82\xAC",  // overlong forms
        "\xED\xA0\x80", "\xED\xBF\xBF",                      // surrogates
        "\xC4\x80", "\xC5\x91", "\xC5\xBF", "\xCB\x87",        // near Œ Ž ˆ, outside Windows-1252
        "\xE2\x80\x92", "\xE2\x82\xAD", "\xE2\x84\xA3",       // near – € ™
        "\xE2\x86\x92", "\xE2\x81\x94", "\xE2\x83\xAC",       // the last bytes of ƒ € under another middle byte
        "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xCC\x81",         // CJK, beyond the BMP, a combining mark
        "\x80", "\xBF", "\xF8\x88\x80\x80\x80", "\xFF",          // bytes that start no character
        "\xC3", "\xE2\x82", "\xE2", "\xC3(", "\xE2\x82(", "\xE2(\xAC",  // characters cut off
    };
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {  // all 27 characters of bytes 80 to 9F
        if (const char32_t c = cp1252Character(static_cast<unsigned char>(byte)); c != 0) {
            pieces.emplace_back();
            appendUtf8(pieces.back(), c);
        }
    }
    const std::string before = "caf\xC3\xA9 \xE2\x80\x9C";  // é and “ before the run of ASCII
    for (const std::string& piece : pieces) {
        for (std::size_t at = 0; at <= 3 * 64; ++at) {
            for (const std::string after : {"", "z", "\xC5\xBD.", "\xE4\xB8\xAD"}) {
                const std::string text = (at >= before.size() ? before + std::string(at - before.size(), 'a')
                                                               : std::string(at, 'a'))
                                         + piece + after;
                const std::string input = text + std::string(cp1252Slack, '\xAC');
                const std::string_view view(input.data(), text.size());
                std::vector<char> out(text.size() + cp1252Slack);
                std::vector<char> expectedOut(text.size() + cp1252Slack);
                const Cp1252Stretch got = kernels().utf8ToCp1252(view, out.data());
                const Cp1252Stretch expected = portable().utf8ToCp1252(view, expectedOut.data());
                SCOPED_TRACE(::testing::PrintToString(text));
                ASSERT_EQ(got.read, expected.read);
                EXPECT_EQ(std::string(out.data(), got.written), std::string(expectedOut.data(), expected.written));
                EXPECT_EQ(got.addedInPdf13, expected.addedInPdf13);
            }
        }
    }
}

TEST(WrapLine, CutsWhereBreakingIsAllowedAndTheWidthRunsOut)
{
    struct Case {
        std::u32string line;
        std::int64_t limit;
        std::vector<std::size_t> cuts;
    };
    const Case cases[] = {
        {U"abc def", 7, {}},                // fits
        {U"abc def", 5, {4}},               // after the space
        {U"abc   def", 3, {6}},             // spaces hang past the limit
        {U"abcdefgh", 3, {3, 6}},           // no break allowed: where the width runs out
        {U"中文测试", 4, {2}},               // ideographs of two: a break between any two
        {U"ab中文", 3, {2, 3}},             // before an ideograph too
        {U"a-bc d", 3, {2, 5}},             // after a hyphen
        {U"x", 0, {}},                      // one character is never cut
        {U"ab \U0001F1E9\U0001F1EA cd", 4, {3, 6}},  // a flag, two regional indicators, stays whole
        {U"ab \U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 4, {3, 5}},  // two flags in a row
        {U"ab \uFFFF cd", 3, {3, 5}},          // a noncharacter breaks like an unknown one
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> advances;
        for (char32_t ch : c.line)
            advances.push_back(ch >= 0x4E00 ? 2 : 1);
        EXPECT_EQ(wrapLine(c.line, advances, c.limit), c.cuts) << c.line.size() << " " << c.limit;
    }
}

// Where a line wraps among letters, digits, ideographs and spaces, the break found without the
// libraries is the one they find for the whole piece; among other characters the libraries are asked.
TEST(WrapLine, BreaksFoundWithoutTheLibrariesAreTheLibrariesBreaks)
{
    const auto libraryLastBreak = [](const std::u32string& line, std::size_t start, std::size_t over) {
        std::vector<char> breaks;
        unicodeLibraries().breakOpportunities(line.substr(start), breaks);
        for (std::size_t cut = over; cut > start; --cut)
            if (breaks[cut - 1 - start] != 0)
                return cut;
        return std::size_t{0};
    };
    std::size_t answered = 0;
    std::size_t asked = 0;
    const auto check = [&](const std::u32string& line, std::size_t start, std::size_t over) {
        asked += 1;
        if (const std::optional<std::size_t> plain = plainLastBreak(line, start, over)) {
            answered += 1;
            ASSERT_EQ(*plain, libraryLastBreak(line, start, over))
                << ::testing::PrintToString(std::vector<std::uint32_t>(line.begin(), line.end())) << " from " << start
                << " over " << over;
        }
    };
    // Every character of the alphabets and of CJK, between letters, ideographs and spaces.
    for (const auto& [first, last] :
         std::vector<std::pair<char32_t, char32_t>>{{U'!', 0x6FF}, {0x2E80, 0xA4CF}, {0xF900, 0xFFEF}}) {
        for (char32_t c = first; c <= last; ++c) {
            const std::u32string line = std::u32string(U"x ") + c + U"\u4E2D" + c + U"  " + c + U"a" + c + U"b";
            for (std::size_t over = 2; over < line.size(); ++over)
                check(line, 0, over);
        }
    }
    // Random lines of those and of characters that break otherwise: marks, quotes, brackets, hyphens,
    // joiners, kana, Thai, CJK punctuation.
    const std::u32string alphabet =
        U"aZ7 \u00E9\u00DF\u0416\u03BB\u4E2D\u3400   (\u201C\u00AB\u00BB-\u00AD\u200D\u0301.,!)\u3001\u304B\u0E01";
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::u32string line;
        const std::size_t length = 3 + random() % 40;
        for (std::size_t i = 0; i < length; ++i)
            line += alphabet[random() % alphabet.size()];
        const std::size_t start = random() % (length - 2);
        check(line, start, start + 1 + random() % (length - start - 1));
    }
    // Most places are answered without the libraries, or this would test nothing.
    EXPECT_GT(answered * 3, asked) << answered << " of " << asked;
}

// Scripts written without spaces between words break where ICU's dictionaries find a word's end,
// never inside a word, and never as far past the room as a whole unbroken line would run.
TEST(WrapLine, LinesWithoutSpacesBetweenWordsBreakBetweenTheWordsIcuFinds)
{
    const std::u32string lines[] = {
        U"ภาษาไทยเป็นภาษาที่"
        U"ไม่มีการเว้นวรรคระ"
        U"หว่างคำแต่ละคำในปร"
        U"ะโยคของคนไทยทุกคน",  // Thai
        U"ភាសាខ្មែរគឺជាភាសាជ"
        U"ាតិរបស់ប្រទេសកម្ពុ"
        U"ជាភាសាខ្មែរ",  // Khmer
        U"မြန်မာဘာသာစကားသည်"
        U"မြန်မာနိုင်ငံရဲ့ရ"
        U"ုံးသုံးဘာသာစကားဖြ"
        U"စ်သည်",  // Myanmar
    };
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    for (const std::u32string& line : lines) {
        SCOPED_TRACE(line.size());
        // The text is all in the first 65536 characters: UTF-16 offsets are character indexes.
        words->setText(icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(line.data()),
                                                     static_cast<int32_t>(line.size())));
        std::set<std::size_t> boundaries;
        for (int32_t at = words->next(); at != icu::BreakIterator::DONE; at = words->next())
            boundaries.insert(static_cast<std::size_t>(at));
        ASSERT_GT(boundaries.size(), 5U);
        const std::vector<std::int64_t> advances(line.size(), 1);
        constexpr std::int64_t limit = 16;
        const std::vector<std::size_t> cuts = wrapLine(line, advances, limit);
        ASSERT_GE(cuts.size(), 2U);
        std::size_t start = 0;
        for (std::size_t cut : cuts) {
            EXPECT_EQ(boundaries.count(cut), 1U) << "a cut at " << cut << " inside a word";
            EXPECT_LE(static_cast<std::int64_t>(cut - start), limit);
            // The next word would not have fitted: no cut comes early.
            const auto next = boundaries.upper_bound(cut);
            EXPECT_TRUE(next == boundaries.end() || static_cast<std::int64_t>(*next - start) > limit) << cut;
            start = cut;
        }
    }
}

}  // namespace brevund
