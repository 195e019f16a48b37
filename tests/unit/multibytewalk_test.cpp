// The walk that takes many characters at a time (counting for the output buffer's limit, cutting long
// lines) against the plain rule that takes one character at a time, on random and adversarial bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kerneltest.h"
#include "pdf/escapedtext.h"
#include "pdf/linescan.h"
#include "pdf/multibytecut.h"
#include "platform/codepage.h"
#include "simd/charstarts.h"
#include "writerfixture.h"

namespace brevund {

namespace {

using Kind = CodePage::Kind;
using Escapes = CodePage::Escapes;

struct NamedCodePage {
    const char* name;
    CodePage codepage;
};

const NamedCodePage codepages[] = {
    {"UTF-8", CodePage(Kind::Utf8)},
    {"GBK", CodePage(Kind::Gbk)},
    {"GB18030", CodePage::gb18030()},
    {"1252", CodePage(Kind::SingleByte)},
};

// One character at a time: the length of each by charLength. In escaped double-byte text a character
// whose trail byte 5C escaping has doubled is three bytes, and a lead byte before "\(" or "\)" is a
// character of its own.
std::size_t plainLength(const CodePage& codepage, std::string_view text, std::size_t at, bool escaped)
{
    const std::string_view rest = text.substr(at);
    const std::size_t length = codepage.charLength(rest);
    if (escaped && codepage.kind() == Kind::Gbk && length == 2 && rest[1] == '\\' && rest.size() > 2) {
        if (rest[2] == '(' || rest[2] == ')')
            return 1;
        if (rest[2] == '\\')
            return 3;
    }
    return length;
}

// Where the plain walk stands after n characters, and how many it took.
std::pair<std::size_t, std::size_t> plainAdvance(const CodePage& codepage, std::string_view text, std::size_t n,
                                                 bool escaped)
{
    std::size_t at = 0;
    std::size_t walked = 0;
    for (; at < text.size() && walked < n; ++walked)
        at += plainLength(codepage, text, at, escaped);
    return {at, walked};
}

// Pieces of bytes that make the walks go wrong where they are wrong: multi-byte characters valid and
// invalid, lead bytes without their trail, trail bytes 5C and break characters in the trail range,
// escapes, four-byte characters of GB18030.
const std::vector<std::string> pieces = {
    "a", "b", "x", " ", ",", "(", ")", "\\", "]", "^", "}", "[", "0", "9", "@",
    "\xC3\xA9", "\xE4\xB8\xAD", "\xE6\x96\x87", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD",
    "\xE0\xA0\x80", "\xE0\x9F\xBF", "\xED\x9F\xBF", "\xED\xA0\x80", "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80",
    "\xC0\xAF", "\xC1", "\xC2", "\xE4\xB8", "\xF0\x9F\x98", "\x80", "\xBF", "\xF5", "\xFF", "\xFE",
    "\xCB\xCE", "\xCC\xE5", "\x81\x5C", "\x81\x5D", "\x81\x7D", "\x81\x5E", "\x81\x7F", "\x81\x40", "\xFE\xFE",
    "\x81\x30\x81\x30", "\x81\x30\x81", "\x84\x31\xA4\x39", "\x81", "\x80\x40",
};

// Random text of pieces; heavy: mostly multi-byte characters of one kind, as real text would be.
std::string randomText(std::mt19937& random, std::size_t count, bool heavy)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const auto which = random() % (heavy ? pieces.size() * 4 : pieces.size());
        if (which < pieces.size())
            text += pieces[which];
        else
            text += which % 2 ? "\xE4\xB8\xAD" : "\xCB\xCE";
    }
    return text;
}

std::string escapedCopy(std::string_view text)
{
    std::string escaped(text.size() * 2, '\0');
    escaped.resize(static_cast<std::size_t>(copyEscaped(escaped.data(), text) - escaped.data()));
    return escaped;
}

// Texts to walk: random ones of every length up to a few blocks of 64 bytes, each also escaped, and
// each multi-byte piece at every position around the first block boundaries among ASCII or Chinese.
std::vector<std::string> texts()
{
    std::vector<std::string> result;
    std::mt19937 random(20261217);
    for (std::size_t count = 0; count < 160; ++count)
        for (bool heavy : {false, true}) {
            result.push_back(randomText(random, count, heavy));
            result.push_back(escapedCopy(result.back()));
        }
    for (const std::string& filler : {std::string("a"), std::string("\xE4\xB8\xAD"), std::string("\xCB\xCE")})
        for (const std::string& piece : pieces)
            for (std::size_t position = 56; position < 72; ++position) {
                std::string text;
                while (text.size() < position)
                    text += filler;
                text.resize(position, 'a');
                text += piece;
                while (text.size() < 140)
                    text += filler;
                result.push_back(text);
                result.push_back(text.substr(0, position + piece.size()));  // the piece at the very end
            }
    return result;
}

// The characters of text in a multi-byte code page by the walk of kernels, and where the character
// after the first n of them begins (how many there are, where fewer).
std::size_t countWith(const Kernels& kernels, const CodePage& codepage, std::string_view text, bool escaped)
{
    if (codepage.kind() == Kind::Utf8)
        return kernels.countUtf8(text);
    return kernels.countGbk(text, codepage.hasFourByteChars(), escaped);
}

std::pair<std::size_t, std::size_t> advanceWith(const Kernels& kernels, const CodePage& codepage, std::string_view text,
                                                std::size_t n, bool escaped)
{
    std::size_t mark = n;
    const std::size_t walked = codepage.kind() == Kind::Utf8
                                   ? kernels.walkUtf8(text, std::span(&mark, 1))
                                   : kernels.walkGbk(text, std::span(&mark, 1), codepage.hasFourByteChars(), escaped);
    return {mark == std::string_view::npos ? text.size() : mark, walked};
}

}  // namespace

TEST_P(KernelTest, ClassesBytesAsThePortableTableDoes)
{
    std::mt19937 random(7);
    for (int block = 0; block < 3000; ++block) {
        // Any bytes, high bytes only, ASCII only.
        char bytes[64];
        for (char& byte : bytes)
            byte = static_cast<char>(block < 1000 ? random() : block < 2000 ? 0x80 + random() % 0x80 : random() % 0x80);
        for (unsigned sets = 0; sets < 16; ++sets)
            ASSERT_TRUE(kernels().classBytes(bytes, sets) == portable().classBytes(bytes, sets)) << block << " " << sets;
    }
}

// The code page's own counts and walks, by the program's kernels.
TEST(MultiByteWalk, CountsAndAdvancesAsTheWalkOneCharacterAtATime)
{
    for (const std::string& text : texts())
        for (const auto& [name, codepage] : codepages)
            for (const bool escaped : {false, true}) {
                const Escapes escapes = escaped ? Escapes::Doubled : Escapes::None;
                const auto [end, all] = plainAdvance(codepage, text, text.size(), escaped);
                ASSERT_EQ(end, text.size());
                if (escaped)
                    ASSERT_EQ(countEscapedChars(codepage, text), all) << name << " " << text;
                else
                    ASSERT_EQ(codepage.countChars(text), all) << name << " " << text;
                for (const std::size_t n : {std::size_t{0}, std::size_t{1}, all / 3, all / 2, all - all / 4, all, all + 5}) {
                    std::size_t chars = n;
                    const std::size_t bytes = codepage.advance(text, chars, escapes);
                    ASSERT_EQ(std::make_pair(bytes, chars), plainAdvance(codepage, text, n, escaped))
                        << name << (escaped ? " escaped " : " ") << n << " of " << text;
                }
            }
}

// Each ISA's walks and counts.
TEST_P(KernelTest, TheWalksCountAndAdvanceAsTheWalkOneCharacterAtATime)
{
    for (const std::string& text : texts())
        for (const auto& [name, codepage] : codepages) {
            if (codepage.kind() == Kind::SingleByte)
                continue;
            for (const bool escaped : {false, true}) {
                const std::size_t all = plainAdvance(codepage, text, text.size(), escaped).second;
                ASSERT_EQ(countWith(kernels(), codepage, text, escaped), all) << name << " " << text;
                for (const std::size_t n : {std::size_t{0}, std::size_t{1}, all / 3, all / 2, all - all / 4, all, all + 5})
                    ASSERT_EQ(advanceWith(kernels(), codepage, text, n, escaped), plainAdvance(codepage, text, n, escaped))
                        << name << (escaped ? " escaped " : " ") << n << " of " << text;
            }
        }
}

// Where a walk's mark falls inside a block, the set bit it asks for: every bit of masks with one bit,
// with bits at the ends of bytes, with every bit, and random ones, against a plain walk over the bits.
TEST(MultiByteWalk, SelectsEachSetBitOfABlock)
{
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> masks = {1, std::uint64_t{1} << 63, 0x8080808080808080ULL, 0x0101010101010101ULL,
                                        ~std::uint64_t{0}, 0xFF000000000000FFULL};
    for (int sample = 0; sample < 200; ++sample)
        masks.push_back(random() & random());  // about a quarter of the bits, often several to a byte
    for (const std::uint64_t mask : masks) {
        std::size_t k = 0;
        for (std::size_t bit = 0; bit < 64; ++bit) {
            if (((mask >> bit) & 1) == 0)
                continue;
            ASSERT_EQ(selectBit(mask, k), bit) << std::hex << mask << std::dec << " bit " << k;
            ++k;
        }
    }
}

// The counts that take many bytes at a time resume after each stretch they could not take: long texts
// of mostly well formed characters and runs of ASCII, with the odd invalid or escaped piece among them.
TEST_P(KernelTest, TheCountsOfLongTextsAreThoseOfTheWalkOneCharacterAtATime)
{
    std::mt19937 random(1217);
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        const std::size_t count = random() % 1500;
        const std::string common = round % 2 ? "\xE4\xB8\xAD" : "\xCB\xCE";
        while (text.size() < count) {
            const auto which = random() % 64;
            if (which < 6)
                text += pieces[random() % pieces.size()];
            else if (which < 8)
                text.append(random() % 80, 'a');
            else
                text += common;
        }
        for (const std::string& each : {text, escapedCopy(text)})
            for (const auto& [name, codepage] : codepages) {
                if (codepage.kind() == Kind::SingleByte)
                    continue;
                ASSERT_EQ(countWith(kernels(), codepage, each, false), plainAdvance(codepage, each, each.size(), false).second)
                    << name << " " << round;
                ASSERT_EQ(countWith(kernels(), codepage, each, true), plainAdvance(codepage, each, each.size(), true).second)
                    << name << " escaped " << round;
            }
    }
}

// The cut as the wrapping took it before: the bounds of every character up to limit + 1, the window
// searched from its right end.
MultiByteCut plainCut(std::string_view line, std::size_t cursor, std::size_t limit, bool escaped,
                      const CodePage& codepage)
{
    std::vector<std::size_t> bounds;
    for (std::size_t at = cursor; at < line.size() && bounds.size() <= limit;
         at += plainLength(codepage, line, at, escaped))
        bounds.push_back(at);
    MultiByteCut cut;
    if (bounds.size() <= limit) {
        cut.fits = true;
        return cut;
    }
    cut.lastStart = bounds[limit - 1];
    cut.lastEnd = bounds[limit];
    for (std::size_t position = limit; position >= limit / 2 && position >= 1; --position)
        if (bounds[position] - bounds[position - 1] == 1 && isBreakCharacter(line[bounds[position - 1]])) {
            cut.afterBreak = bounds[position];
            break;
        }
    return cut;
}

TEST(MultiByteWalk, CutsLongLinesWhereTheWalkOneCharacterAtATimeCuts)
{
    const std::size_t limits[] = {1, 2, 3, 10, 21, 40, 76};
    for (const std::string& text : texts())
        for (const auto& [name, codepage] : codepages)
            for (const bool escaped : {false, true})
                for (const std::size_t limit : limits) {
                    // From each character start of the first few, as a cut leaves the rest.
                    std::size_t cursor = 0;
                    for (int start = 0; start < 4 && cursor < text.size(); ++start) {
                        const MultiByteCut fast = findMultiByteCut(text, cursor, limit, escaped, codepage);
                        const MultiByteCut plain = plainCut(text, cursor, limit, escaped, codepage);
                        ASSERT_EQ(fast.fits, plain.fits) << name << " " << limit << " " << cursor << " " << text;
                        if (!plain.fits) {
                            ASSERT_EQ(fast.lastStart, plain.lastStart) << name << " " << limit << " " << text;
                            ASSERT_EQ(fast.lastEnd, plain.lastEnd) << name << " " << limit << " " << text;
                            ASSERT_EQ(fast.afterBreak, plain.afterBreak) << name << " " << limit << " " << text;
                        }
                        cursor += plainLength(codepage, text, cursor, escaped);
                    }
                }
}

// Whole lines through the text flow, against the pieces that the walk one character at a time cuts.
class MultiByteFlow : public WriterTest {
protected:
    std::vector<std::string> flowed(const std::string& line, std::int32_t linechars)
    {
        files.files.clear();
        state = DocState{};
        files.files["in.txt"] = line;
        PdfWriter fresh(state, platform);
        fresh.initlayout("Courier", 12, 0, 8.5F, 11.0F);
        state.infile = "in.txt";
        state.outfile = "out.pdf";
        state.linechars = linechars;
        fresh.writeheader();
        fresh.writeprolog();
        fresh.writetext();
        std::vector<std::string> shown;
        for (const auto& page : pages())
            shown.insert(shown.end(), page.begin(), page.end());
        return shown;
    }
};

std::vector<std::string> plainPieces(const std::string& line, std::size_t limit, const CodePage& codepage)
{
    const bool escaped = line.find_first_of("()\\") != std::string::npos;
    const std::string text = escaped ? escapedCopy(line) : line;
    std::vector<std::string> result;
    std::size_t cursor = 0;
    for (;;) {
        const MultiByteCut cut = plainCut(text, cursor, limit, escaped, codepage);
        if (cut.fits)
            break;
        // A cut without a break character keeps an escape pair whole.
        std::size_t run = cut.lastStart;
        while (run > cursor && text[run - 1] == '\\')
            --run;
        const bool splitsPair = escaped && text[cut.lastStart] == '\\' && (cut.lastStart - run) % 2 == 0;
        const std::size_t end = cut.afterBreak != 0 ? cut.afterBreak : splitsPair ? cut.lastStart : cut.lastEnd;
        result.push_back(text.substr(cursor, end - cursor));
        cursor = end;
    }
    result.push_back(text.substr(cursor));
    return result;
}

TEST_F(MultiByteFlow, WrapsLinesAsTheWalkOneCharacterAtATime)
{
    std::mt19937 random(99);
    for (const auto& [name, codepage] : codepages) {
        platform.codepage = codepage;
        for (int line = 0; line < 300; ++line) {
            std::string text = "x" + randomText(random, 20 + random() % 200, line % 2 == 0) + "x";
            for (char& c : text)
                if (c == '\r' || c == '\n' || c == '\f')
                    c = '.';
            const auto linechars = static_cast<std::int32_t>(2 + random() % 60);
            ASSERT_EQ(flowed(text, linechars), plainPieces(text, static_cast<std::size_t>(linechars), codepage))
                << name << " " << linechars << " " << text;
        }
    }
}

}  // namespace brevund
