/*
 * Prepares decoded lines for the page by composing to NFC only where a character may change,
 * expanding tabs to column stops and trimming the spaces at the end. composeLine tries a byte scan
 * (mayNeedComposing) and then a per-character test before it opens the normaliser's libraries.
 * preparePart counts the columns of each character, so tab stops follow wide characters and
 * zero-width marks. prepareLine runs that same count from column 0 over a whole line.
 */
#include "text/lines.h"

#include "fonts/unicodelibraries.h"
#include "pdf/utf8.h"
#include "text/census.h"
#include "text/lineendscan.h"

namespace brevund {

namespace {

// Stops at the first code point outside composedAlready's set; nextCodePoint moves at past one
// character each round.
bool needsNormaliser(const std::string& line)
{
    for (std::size_t at = 0; at < line.size();) {
        if (!composedAlready(nextCodePoint(line, at)))
            return true;
    }
    return false;
}

}  // namespace

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
           || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
           || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
           || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isCombiningMark(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x1AB0 && c <= 0x1AFF)
           || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool composeLine(std::string& line)
{
    // The normaliser's libraries are opened only for a line that may change.
    if (!mayNeedComposing(line) || !needsNormaliser(line))
        return false;
    return unicodeLibraries().compose(line);
}

std::size_t preparePart(std::string& part, int tabSize, bool compose, std::size_t column)
{
    if (compose)
        composeLine(part);
    // Without a tab, part is left as it is and the loop only counts columns.
    const bool tabs = part.find('\t') != std::string::npos;
    std::string expanded;
    for (std::size_t at = 0; at < part.size();) {
        const std::size_t start = at;
        const char32_t c = nextCodePoint(part, at);
        if (c == '\t') {
            // Worked example: with tabSize 4 at column 6, 4 - 6 % 4 = 2 spaces lead to column 8;
            // at column 8 a tab gives a full 4, never 0.
            const std::size_t spaces = static_cast<std::size_t>(tabSize) - column % static_cast<std::size_t>(tabSize);
            expanded.append(spaces, ' ');
            column += spaces;
        } else {
            if (tabs)
                expanded.append(part, start, at - start);
            column += isControl(c) ? 0U : static_cast<std::size_t>(columns(c));  // as the grid places it
        }
    }
    if (tabs)
        part.swap(expanded);
    return column;
}

void prepareLine(std::string& line, int tabSize, bool compose)
{
    if (compose)
        composeLine(line);
    // compose is false here because the line was composed just above.
    if (line.find('\t') != std::string::npos)
        preparePart(line, tabSize, false, 0);
    // Trimming comes after expansion, so a tab at the line's end leaves no trailing spaces.
    line.resize(lengthWithoutEndSpaces(line));
}

}  // namespace brevund
