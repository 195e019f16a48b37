// A terminal's overstrike and escape sequences become style marks: each character once, in the style
// a terminal shows it in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text/terminalstyle.h"

namespace brevund {
namespace {

// The line with each mark spelt out: <plain>, or its flags and colour, as <bold u #cd0000>.
std::string spelt(const std::string& line)
{
    std::string text;
    // Walks the line byte by byte; wherever styleMarkAt finds a mark, it spells that mark and
    // jumps over its styleMarkSize bytes, and any other byte is copied as it is.
    for (std::size_t at = 0; at < line.size();) {
        const std::optional<TextStyle> style = styleMarkAt(line, at);
        if (!style) {
            text += line[at++];
            continue;
        }
        std::string flags;
        if ((*style & styleBold) != 0)
            flags += " bold";
        if ((*style & styleUnderline) != 0)
            flags += " u";
        if ((*style & styleColoured) != 0) {
            char colour[16];
            // The low 24 bits hold the colour as RGB, so 0xcd0000 prints as "#cd0000".
            std::snprintf(colour, sizeof colour, " #%06x", *style & 0xFFFFFFU);
            flags += colour;
        }
        // substr(1) drops the space in front of the first flag; a mark with no flags prints
        // "<plain>".
        text += "<" + (flags.empty() ? std::string("plain") : flags.substr(1)) + ">";
        at += styleMarkSize;
    }
    return text;
}

struct Case {
    const char* name;
    // lines and spelt pair up by index, one expected spelling for each input line.
    std::vector<std::string> lines;  // one text, line after line
    std::vector<std::string> spelt;  // each line restyled
    AnsiMode mode = AnsiMode::Keep;
};

TEST(TerminalStyle, OverstrikeAndEscapeSequencesBecomeMarks)
{
    const Case cases[] = {
        {"bold by striking twice", {"N\bNA\bAM\bME\bE"}, {"<bold>NAME<plain>"}},
        {"underlined by an underscore, either way round", {"_\bO_\bP x\b_"}, {"<u>OP<plain> <u>x<plain>"}},
        {"bold and underlined", {"_\bc\bc"}, {"<bold u>c<plain>"}},
        {"a bullet: the later character", {"+\bo item"}, {"o item"}},
        {"a BS with nothing to strike", {"\bx y\b"}, {"x y"}},
        {"bold beside plain, the spaces at the end plain", {"l\bls\bs [-a]  "}, {"<bold>ls<plain> [-a]  "}},
        {"the 8 colours and reset", {"\x1b[31mred\x1b[0m plain"}, {"<#cd0000>red<plain> plain"}},
        {"bold and bright green, reset with no number", {"\x1b[1;92mok\x1b[m"}, {"<bold #00ff00>ok<plain>"}},
        {"256 colours: cube and grey", {"\x1b[38;5;196ma\x1b[38;5;244mb\x1b[39m"}, {"<#ff0000>a<#808080>b<plain>"}},
        {"24-bit colour, with colons", {"\x1b[38;2;1;2;3ma\x1b[38:2:250:128:0mb\x1b[0m"}, {"<#010203>a<#fa8000>b<plain>"}},
        {"backgrounds take their numbers along", {"\x1b[48;5;21;31ma\x1b[48;2;1;2;3;4mb\x1b[0m"}, {"<#cd0000>a<u #cd0000>b<plain>"}},
        {"underline on and off", {"\x1b[4mu\x1b[24mn"}, {"<u>u<plain>n"}},
        {"other sequences go", {"\x1b[2K\x1b[1G\x1b[?25ldone\x1b(B\x1b""7"}, {"done"}},
        {"a title and a link, BEL or ST ended", {"\x1b]0;title\a\x1b]8;;http://x/\x1b\\link\x1b]8;;\x1b\\"}, {"link"}},
        {"a sequence the line ends inside", {"text\x1b[3"}, {"text"}},
        {"no sequence ends in a character of several bytes", {"\x1b(\xE4\xBD\x8E\x1b[\xC3\xA9"}, {"\xE4\xBD\x8E\xC3\xA9"}},
        {"the colour goes on to the next lines", {"\x1b[34mblue", "still", "\x1b[1mbold too\x1b[0m"},
         {"<#0000ee>blue", "still", "<bold #0000ee>bold too<plain>"}},
        {"overstrike keeps the colour it came in", {"\x1b[31mx\bx y\x1b[0m"}, {"<bold #cd0000>x<#cd0000> y<plain>"}},
        {"the spaces at the end take the style that goes on", {"\x1b[31mred   "}, {"<#cd0000>red   "}},
        {"UTF-8 struck", {"\xC3\xA9\b\xC3\xA9 _\b\xE4\xB8\xAD"}, {"<bold>\xC3\xA9<plain> <u>\xE4\xB8\xAD<plain>"}},
        {"strip: no colour or weight from SGR", {"\x1b[1;31mred\x1b[0m \x1b[2Kb\bb"}, {"red <bold>b<plain>"}, AnsiMode::Strip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One styler serves all lines of a case, so a style left open at the end of one line
        // carries into the next, as the "goes on" cases need.
        TerminalStyler styler(c.mode);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            std::string line = c.lines[i];
            // This must be read before restyle, which rewrites the line in place; restyle's return
            // must then agree with it.
            const bool held = holdsTerminalControls(line);
            EXPECT_EQ(styler.restyle(line), held);
            EXPECT_EQ(spelt(line), c.spelt[i]);
        }
    }
}

TEST(TerminalStyle, ALineWithoutBsOrEscIsLeftAlone)
{
    TerminalStyler styler;
    std::string line = "plain\ttext \x0E with a stray SO";
    // With no BS or ESC, restyle reports false and leaves every byte in place, tab and SO
    // included.
    EXPECT_FALSE(styler.restyle(line));
    EXPECT_EQ(line, "plain\ttext \x0E with a stray SO");
}

TEST(TerminalStyle, APartEndingInsideASequenceOrOverstrikeHoldsItForTheNext)
{
    struct PartCase {
        const char* name;
        std::string first, second;
        std::string firstSpelt, secondSpelt;
    };
    const PartCase cases[] = {
        {"inside CSI", "ab\x1b[3", "1mred", "ab", "<#cd0000>red"},
        {"after ESC alone", "ab\x1b", "[1mb", "ab", "<bold>b"},
        {"inside a title", "ab\x1b]0;ti", "tle\ax", "ab", "x"},
        {"after the BS of an overstrike", "ab\b", "b c", "a", "<bold>b<plain> c"},
        {"after the BS of a struck character of two bytes", "a\xC3\xA9\b", "\xC3\xA9", "a", "<bold>\xC3\xA9<plain>"},
        {"a whole sequence stays", "ab\x1b[31m", "c", "ab<#cd0000>", "c"},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalStyler styler;
        std::string first = c.first;
        std::string second = c.second;
        // The steps must run in this order: holdUnfinished cuts an unfinished sequence or
        // overstrike off the end of the first part, restyle styles what is left, and takeHeld puts
        // the cut bytes in front of the second part before it is styled. For example, "ab\x1b[3"
        // keeps "ab", and "\x1b[3" with "1mred" makes SGR 31, red #cd0000; for "ab\b" the "b\b" is
        // held, which leaves "a".
        styler.holdUnfinished(first);
        styler.restyle(first);
        styler.takeHeld(second);
        styler.restyle(second);
        EXPECT_EQ(spelt(first), c.firstSpelt);
        EXPECT_EQ(spelt(second), c.secondSpelt);
    }
}

TEST(TerminalStyle, ATitleThatNeverEndsIsNotHeldPartAfterPart)
{
    // Parts of a long line after an unended title: what is held stays small, part after part.
    TerminalStyler styler;
    // A part of 64 KiB with a title that never ends, fed back as the next part for four rounds.
    const std::string text(65536, 'x');
    std::string part = "ab\x1b]0;" + text;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        styler.holdUnfinished(part);
        styler.restyle(part);
        std::string next = text;
        styler.takeHeld(next);
        // What takeHeld prepends must stay within 4096 bytes each round, so the unended title is
        // not carried forward in full and left to grow.
        EXPECT_LE(next.size(), text.size() + 4096);
        // The grown part becomes the next round's input, so its own unfinished tail is held again.
        part = next;
    }
}

}  // namespace
}  // namespace brevund
