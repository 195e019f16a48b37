// A line too long to hold comes in parts, and the page is the same as if it had been held whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "inmemoryconversion.h"
#include "text/linepart.h"

namespace brevund {
namespace {

// The PDF of text, with lines held whole up to part bytes; empty when the conversion fails.
std::string convert(const std::string& text, std::size_t part, bool standard, ReadingOptions options)
{
    options.linePart = part;
    return convertInMemory(text, options, standard);
}

// The page's choices that see a line as a whole: its number, where and whether it wraps.
std::vector<std::pair<const char*, ReadingOptions>> layouts()
{
    std::vector<std::pair<const char*, ReadingOptions>> all(4);
    all[0].first = "plain";
    all[1].first = "line numbers and wrap markers";
    all[1].second.lineNumbers = true;
    all[1].second.wrapMarker = true;
    all[2].first = "cut at the margin, the rest left out";
    all[2].second.wrap = WrapMode::None;
    all[3].first = "cut anywhere, in two columns";
    all[3].second.wrap = WrapMode::Char;
    all[3].second.columns = 2;
    return all;
}

std::string repeated(const std::string& unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

TEST(LineParts, PagesAreTheSameAsWithTheLineHeldWhole)
{
    struct Case {
        const char* name;
        std::string text;
        bool standard;  // Courier; else an embedded monospace font
    };
    const std::string words = repeated("lorem ipsum dolor sit amet, ", 700);
    const Case cases[] = {
        {"words between short lines", "first\n" + words + "\nlast\n", true},
        {"tabs, escapes and Latin-1", repeated("a\tb (c) \\d \xC3\xA9t\xC3\xA9\t", 900) + "\n", true},
        {"no break for a long way", repeated("x", 5000) + " " + repeated("y", 3000) + "\n", true},
        {"spaces at the line's end", words + repeated(" ", 3000) + "\nnext\n", true},
        {"a long line that is the last, without a line end", words, true},
        {"CRLF lines", "one\r\n" + words + "\r\ntwo\r\n", true},
        {"Latin-1 lines around one in parts", repeated("caf\xC3\xA9 (1)\n", 300) + repeated("na\xC3\xAFve ", 2000) + "\n"
                                                   + repeated("\xC3\xA0 la\n", 300), true},
        {"ideographs and arrows", repeated("\xE4\xB8\xAD\xE6\x96\x87\xE2\x86\x92 ", 2000) + "\n", false},
        {"ideographs without a space", repeated("\xE4\xB8\xAD\xE6\x96\x87", 3000) + "\n", false},
        {"right to left, with digits and brackets", repeated("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D (12) abc ", 900) + "\n", false},
        {"decomposed accents and tabs", repeated("cafe\xCC\x81\t\xE2\x86\x92 word ", 800) + "\n", false},
        {"colours, overstrike and tabs", repeated("\x1b[1;31mred\x1b[0m\tN\bNA\bA _\bu_\bn \x1b]0;t\a", 600) + "\n", true},
        {"colours and overstrike among ideographs",
         repeated("\x1b[38;5;28m\xE4\xB8\xAD\x1b[39m\tx\bx _\b\xE6\x96\x87 ", 700) + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [layout, options] : layouts()) {
            SCOPED_TRACE(layout);
            const std::string whole = convert(c.text, std::size_t{1} << 30, c.standard, options);
            ASSERT_FALSE(whole.empty());
            for (std::size_t part : {std::size_t{64}, std::size_t{1000}, std::size_t{4096}}) {
                SCOPED_TRACE(part);
                EXPECT_TRUE(convert(c.text, part, c.standard, options) == whole);
            }
        }
    }
}

TEST(LineParts, PartsEndBeforeACharacterThatStartsAfresh)
{
    struct Case {
        std::string text;
        bool anywhere;
        std::size_t end;
    };
    const Case cases[] = {
        {"abc def", false, 6},                            // before the last visible ASCII
        {"abc    ", false, 2},                            // spaces stay with the line's end
        {"e\xCC\x81\xCC\x81", false, 0},                  // marks compose with what comes before
        {"\xE4\xB8\xAD\xE6\x96\x87", false, 3},           // before the last ideograph
        {"       ", false, 0},                            // spaces alone: none
        {"       ", true, 6},                             // unless it must end somewhere
        {"\xCC\x81\xCC\x81\xCC\x81", true, 4},            // marks alone, before the last
        // Thai, which nothing starts afresh in, read up to the middle of a character: before the last
        // whole one, never inside the one cut off.
        {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8", true, 3},
        {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0", true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partEnd(c.text, c.anywhere), c.end) << c.text;
}

}  // namespace
}  // namespace brevund
