#include <gtest/gtest.h>

#include "pdf/replacetext.h"

namespace brevund {

TEST(ReplaceText, ReplacesEveryOccurrenceAndNeverSearchesWhatItInserted)
{
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        {"((", "(", "\\(", "\\(\\("},
        {"", "(", "\\(", ""},
        {"plain", "(", "\\(", "plain"},
        {"a\\b", "\\", "\\\\", "a\\\\b"},
        {"abcabc", "bc", "X", "aXaX"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"Case", "c", "k", "Case"},
    };
    for (const auto& [text, what, with, expected] : cases)
        EXPECT_EQ(ReplaceText(text, what, with), expected) << text;
}

TEST(ReplaceText, EscapesAPdfStringBackslashesFirst)
{
    EXPECT_EQ(escapePdfString("a\\b(c)"), "a\\\\b\\(c\\)");
    EXPECT_EQ(escapePdfString("\\("), "\\\\\\(");
    // A trail byte 5C of a double-byte character is doubled, so it escapes only itself.
    EXPECT_EQ(escapePdfString("\x81\x5C(x"), "\x81\x5C\x5C\\(x");
}

}  // namespace brevund

namespace brevund {

// The word-at-a-time scan must see a special byte wherever it stands, and nothing else.
TEST(ReplaceText, NeedsEscapingFindsEveryParenthesisAndBackslashAtAnyPosition)
{
    const std::pair<char, bool> bytes[] = {
        {'(', true}, {')', true}, {'\\', true}, {'\'', false}, {'*', false}, {'[', false},
        {'\x29' | '\x80', false}, {'\x5C' | '\x80', false}, {'\x00', false},
    };
    for (std::size_t position = 0; position < 40; ++position) {
        for (const auto& [byte, special] : bytes) {
            std::string text(40, 'a');
            text[position] = byte;
            EXPECT_EQ(needsEscaping(text), special) << position << " " << int(byte);
        }
    }
}

}  // namespace brevund
