// The UTF-8 check of each ISA: every kind of fault at every place across the vector blocks' edges,
// where each must find the same first fault as the portable check, a character at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kerneltest.h"

namespace brevund {

namespace {

// Whole characters of one to four bytes, in a run of exactly length bytes.
std::string validText(std::size_t length)
{
    const char* const characters[] = {"\xD0\x96", "a", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xCE\xBB", "z", "\xE2\x82\xAC"};
    std::string text;
    for (std::size_t i = 0;; ++i) {
        const std::string next = characters[i % std::size(characters)];
        if (text.size() + next.size() > length)
            break;
        text += next;
    }
    return text + std::string(length - text.size(), 'x');
}

struct Fault {
    std::string bytes;
    std::size_t where;  // the offset of the first byte that is not part of a valid character
    Utf8Check::Stop stop;
};

const Fault faults[] = {
    // Overlong forms of two, three and four bytes.
    {"\xC0\xAF", 0, Utf8Check::Stop::Invalid},
    {"\xC1\xBF", 0, Utf8Check::Stop::Invalid},
    {"\xE0\x80\xAF", 0, Utf8Check::Stop::Invalid},
    {"\xE0\x9F\xBF", 0, Utf8Check::Stop::Invalid},
    {"\xF0\x80\x80\xAF", 0, Utf8Check::Stop::Invalid},
    {"\xF0\x8F\xBF\xBF", 0, Utf8Check::Stop::Invalid},
    // Surrogates, and beyond U+10FFFF.
    {"\xED\xA0\x80", 0, Utf8Check::Stop::Invalid},
    {"\xED\xBF\xBF", 0, Utf8Check::Stop::Invalid},
    {"\xF4\x90\x80\x80", 0, Utf8Check::Stop::Invalid},
    {"\xF4\xBF\xBF\xBF", 0, Utf8Check::Stop::Invalid},
    {"\xF5\x80\x80\x80", 0, Utf8Check::Stop::Invalid},
    {"\xF7\xBF\xBF\xBF", 0, Utf8Check::Stop::Invalid},
    // Leads that start nothing: C0, C1, F5 to FF.
    {"\xC0", 0, Utf8Check::Stop::Invalid},
    {"\xC1" "a", 0, Utf8Check::Stop::Invalid},
    {"\xF8\x88\x80\x80\x80", 0, Utf8Check::Stop::Invalid},
    {"\xFE", 0, Utf8Check::Stop::Invalid},
    {"\xFF", 0, Utf8Check::Stop::Invalid},
    // Stray continuations: alone, and one too many after each length of character.
    {"\x80", 0, Utf8Check::Stop::Invalid},
    {"\xBF\xBF", 0, Utf8Check::Stop::Invalid},
    {"a\x80", 1, Utf8Check::Stop::Invalid},
    {"\xC3\xA9\x80", 2, Utf8Check::Stop::Invalid},
    {"\xE4\xB8\xAD\x80", 3, Utf8Check::Stop::Invalid},
    {"\xF0\x9F\x98\x80\x80", 4, Utf8Check::Stop::Invalid},
    // A character cut short by what follows it: ASCII, or another lead.
    {"\xC3" "a", 0, Utf8Check::Stop::Invalid},
    {"\xE4\xB8" "a", 0, Utf8Check::Stop::Invalid},
    {"\xF0\x9F\x98" "a", 0, Utf8Check::Stop::Invalid},
    {"\xC3\xC3\xA9", 0, Utf8Check::Stop::Invalid},
    {"\xE4\xE4\xB8\xAD", 0, Utf8Check::Stop::Invalid},
    {"\xF0\x9F\xF0\x9F\x98\x80", 0, Utf8Check::Stop::Invalid},
};

// A character the bytes end inside.
const std::string cutOffs[] = {"\xC3", "\xE4", "\xE4\xB8", "\xF0", "\xF0\x9F", "\xF0\x9F\x98", "\xF4\x8F\xBF"};

}  // namespace

TEST_P(KernelTest, TheUtf8CheckPassesValidTextOfEveryLength)
{
    for (std::size_t length = 0; length <= 200; ++length) {
        const std::string text = validText(length);
        const Utf8Check check = kernels().checkUtf8(text);
        EXPECT_EQ(check.valid, length) << length;
        EXPECT_EQ(check.stop, Utf8Check::Stop::End) << length;
    }
}

TEST_P(KernelTest, TheUtf8CheckFindsEachFaultAtEveryPlace)
{
    // Offsets 0 to 140 cross the edges of blocks of 32 and of 64 bytes with the fault's every byte;
    // valid text follows, long enough to fill the blocks after it.
    const std::string after = validText(70);
    for (const Fault& fault : faults) {
        for (std::size_t at = 0; at <= 140; ++at) {
            const std::string text = validText(at) + fault.bytes + after;
            const Utf8Check check = kernels().checkUtf8(text);
            EXPECT_EQ(check.valid, at + fault.where) << testing::PrintToString(fault.bytes) << " at " << at;
            EXPECT_EQ(check.stop, fault.stop) << testing::PrintToString(fault.bytes) << " at " << at;
        }
    }
}

TEST_P(KernelTest, TheUtf8CheckFindsACharacterCutOffByTheEnd)
{
    for (const std::string& cut : cutOffs) {
        for (std::size_t at = 0; at <= 140; ++at) {
            const std::string text = validText(at) + cut;
            const Utf8Check check = kernels().checkUtf8(text);
            EXPECT_EQ(check.valid, at) << testing::PrintToString(cut) << " at " << at;
            EXPECT_EQ(check.stop, Utf8Check::Stop::CutOff) << testing::PrintToString(cut) << " at " << at;
        }
    }
}

// Valid text with bytes changed at random: each width stops where the portable check stops, and for
// the same reason.
TEST_P(KernelTest, TheUtf8CheckAgreesWithThePortableCheckOnDamagedText)
{
    const std::string valid = validText(300);
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    const unsigned char telling[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                     0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        std::string text = valid.substr(0, next() % valid.size());
        for (std::uint32_t changes = 1 + next() % 3; changes > 0 && !text.empty(); --changes)
            text[next() % text.size()] = static_cast<char>(telling[next() % std::size(telling)]);
        const Utf8Check expected = portable().checkUtf8(text);
        const Utf8Check check = kernels().checkUtf8(text);
        ASSERT_EQ(check.valid, expected.valid) << testing::PrintToString(text);
        ASSERT_EQ(check.stop, expected.stop) << testing::PrintToString(text);
    }
}

}  // namespace brevund
