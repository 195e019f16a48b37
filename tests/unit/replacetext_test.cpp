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
