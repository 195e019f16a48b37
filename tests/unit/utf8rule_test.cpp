// The one rule of well-formed UTF-8 against its definition by code points, and every form of it in
// the kernels of every ISA against the rule: each lead byte with each second byte and the third and
// fourth bytes that tell, placed across the edges of the vector blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kerneltest.h"
#include "pdf/utf8.h"
#include "simd/charstarts.h"
#include "simd/utf8rule.h"
#include "text/cp1252.h"

namespace brevund {

namespace {

// The definition: the bytes of the character that starts text when it is written in the fewest
// bytes its code point takes, is no surrogate and lies within U+10FFFF; 0 where it is not.
std::size_t definedLength(std::string_view text)
{
    const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                 : lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
    if (length == 0 || text.size() < length)
        return 0;
    char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(at) & 0x3FU);
    }
    const char32_t fewest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    return fewest == length && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) ? length : 0;
}

// Each lead byte with each second byte, and for leads of three and four bytes the bytes after it
// that tell: the lowest and highest continuation bytes and a byte that is none.
std::vector<std::string> sequences()
{
    std::vector<std::string> all;
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned second = 0; second < 256; ++second) {
            const std::string two = {static_cast<char>(lead), static_cast<char>(second)};
            if (lead < 0xE0) {
                all.push_back(two);
                continue;
            }
            for (const char third : {'\x80', '\xBF', 'z'}) {
                if (lead < 0xF0) {
                    all.push_back(two + third);
                    continue;
                }
                for (const char fourth : {'\x80', '\xBF', 'z'})
                    all.push_back(two + third + fourth);
            }
        }
    }
    return all;
}

// Where the rule's walk through bytes, a well-formed character or else one byte at a time, first
// meets a byte that starts no well-formed character; npos where it meets none. characters: how many
// steps it takes.
std::size_t firstFault(std::string_view bytes, std::size_t& characters)
{
    std::size_t fault = std::string_view::npos;
    characters = 0;
    for (std::size_t at = 0; at < bytes.size(); ++characters) {
        const std::size_t length = utf8WellFormedLength(bytes.substr(at));
        if (length == 0 && fault == std::string_view::npos)
            fault = at;
        at += length == 0 ? 1 : length;
    }
    return fault;
}

}  // namespace

TEST(Utf8Rule, TheTableIsTheDefinition)
{
    for (const std::string& sequence : sequences())
        for (std::size_t length = 1; length <= sequence.size(); ++length)
            ASSERT_EQ(utf8WellFormedLength(std::string_view(sequence).substr(0, length)),
                      definedLength(std::string_view(sequence).substr(0, length)))
                << testing::PrintToString(sequence.substr(0, length));
}

TEST(Utf8Rule, TheScalarFormsFollowTheTable)
{
    for (const std::string& sequence : sequences()) {
        const std::size_t length = utf8WellFormedLength(sequence);
        EXPECT_EQ(utf8CharLength(sequence), length == 0 ? 1 : length) << testing::PrintToString(sequence);
        std::size_t at = 0;
        const char32_t c = nextCodePointChecked(sequence, at);
        EXPECT_EQ(at, length == 0 ? 1 : length) << testing::PrintToString(sequence);
        if (length == 0) {
            EXPECT_EQ(c, 0xFFFDU) << testing::PrintToString(sequence);
        }
    }
}

// Each sequence after runs of ASCII that put its bytes across the edges of blocks of 32 and 64 bytes:
// the check of UTF-8 stops at the rule's first fault, the walks count the rule's characters, and the
// conversion to Windows-1252 never takes a sequence the rule does not.
TEST_P(KernelTest, TheUtf8FormsOfTheKernelsFollowTheTable)
{
    const std::string after(40, 'z');
    for (const std::string& sequence : sequences()) {
        std::size_t characters = 0;
        const std::size_t fault = firstFault(sequence, characters);
        for (const std::size_t before : {std::size_t{0}, std::size_t{30}, std::size_t{61}}) {
            const std::string text = std::string(before, 'a') + sequence + after;
            SCOPED_TRACE(testing::PrintToString(sequence) + " after " + std::to_string(before));
            const Utf8Check check = kernels().checkUtf8(text);
            if (fault == std::string_view::npos) {
                ASSERT_EQ(check.stop, Utf8Check::Stop::End);
            } else {
                ASSERT_EQ(check.valid, before + fault);
                ASSERT_EQ(check.stop, Utf8Check::Stop::Invalid);
            }
            ASSERT_EQ(kernels().countUtf8(text), before + characters + after.size());
            const std::string input = text + std::string(cp1252Slack, 'z');
            std::vector<char> out(input.size());
            const Cp1252Stretch stretch = kernels().utf8ToCp1252(std::string_view(input.data(), text.size()), out.data());
            ASSERT_LE(stretch.read, fault == std::string_view::npos ? text.size() : before + fault);
        }
    }
}

}  // namespace brevund
