// The break opportunities of Windows-1252 text found without the Unicode libraries are the ones the
// libraries find.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fonts/unicodelibraries.h"
#include "text/cp1252.h"
#include "text/cp1252breaks.h"

namespace brevund {
namespace {

std::vector<char> libraryBreaks(const std::string& text)
{
    const std::u32string characters(text.begin(), text.end());  // ASCII: the same code points
    std::vector<char> breaks;
    unicodeLibraries().breakOpportunities(characters, breaks);
    return breaks;
}

TEST(Cp1252Breaks, LettersDigitsSpacesAndSeparatorsBreakAsTheLibrariesSay)
{
    const std::string alphabet = "aZ09 ,.:; ";
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t length = 1 + random() % 40;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        std::vector<char> ours;
        cp1252Breaks(text, ours);
        ASSERT_EQ(ours, libraryBreaks(text)) << "'" << text << "'";
    }
}

TEST(Cp1252Breaks, TheLastBreakBeforeALimitIsTheLibrariesLast)
{
    // Letters plain and accented, digits, separators, spaces, quotes straight and curly, dashes,
    // currency signs, and what stops a break: opening brackets and quotes, a hyphen, a slash, an
    // exclamation mark; signs that are letters to line breaking, and closing brackets, as code has them.
    const std::string alphabet = "aZ09 ,.: \xE9\xC5\x9C(-/!\x93\x94\x84\x91\x92\"'\x96\x80$+\xAB #&*<=>@^_`~)]}|% ";
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t length = 2 + random() % 40;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        const std::size_t limit = 1 + random() % (length - 1);
        std::vector<char> breaks;
        cp1252Breaks(text, breaks);
        std::size_t last = 0;
        for (std::size_t after = limit; after > 0 && last == 0; --after)
            if (breaks[after - 1] != 0)
                last = after;
        ASSERT_EQ(cp1252LastBreak(text, limit), last) << ::testing::PrintToString(text) << " limit " << limit;
    }
}

TEST(Cp1252Breaks, OtherTextAsksTheLibraries)
{
    for (const std::string& text : std::vector<std::string>{"a-b (c) d/e", "x!y?z", "\"quoted\" 50% $5",
                                                            "caf\xE9 na\xEFve \x93x\x94 \x97 dash"}) {
        std::vector<char> ours;
        cp1252Breaks(text, ours);
        std::u32string characters;
        for (char byte : text) {
            const auto code = static_cast<unsigned char>(byte);
            characters += code < 0x80 ? char32_t{code} : cp1252Character(code);
        }
        std::vector<char> theirs;
        unicodeLibraries().breakOpportunities(characters, theirs);
        EXPECT_EQ(ours, theirs) << text;
    }
}

}  // namespace
}  // namespace brevund
