#include "text/cp1252breaks.h"

#include <cctype>
#include <string>

#include "fonts/unicodelibraries.h"
#include "text/cp1252.h"

namespace brevund {

namespace {

// Letters and digits (line breaking's AL and NU), spaces (SP) and infix separators (IS): between them
// only a space before a letter or digit gives a break (no break comes before a space or a separator,
// and letters, digits and separators hold together).
bool breaksAfterSpacesOnly(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ' '
           || byte == ',' || byte == '.' || byte == ':' || byte == ';';
}

// Letters (line breaking's AL: ASCII letters, the ASCII signs of that class, and Windows-1252's
// accented letters but the signs × and ÷) and digits (NU): no break comes between them and the
// separators above, nor before a separator.
bool isLetterOrDigit(unsigned char byte)
{
    if (byte < 0x80)
        return std::isalnum(byte) != 0 || std::string_view("#&*<=>@^_`~").find(static_cast<char>(byte)) != std::string_view::npos;
    return (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) || byte == 0x8A || byte == 0x8C || byte == 0x8E
           || byte == 0x9A || byte == 0x9C || byte == 0x9E || byte == 0x9F || byte == 0xAA || byte == 0xBA;
}

// Quotation marks (line breaking's QU: " ' and the curly ones): no break before or after them.
bool isQuote(unsigned char byte)
{
    return byte == '"' || byte == '\'' || (byte >= 0x91 && byte <= 0x94) || byte == 0x8B || byte == 0x9B
           || byte == 0xAB || byte == 0xBB;
}

// A word of one character that breaks before it after spaces, as any word does: dashes (BA: – —)
// and currency signs (PR: $ € £ ¥ +).
bool standsAlone(unsigned char byte)
{
    return byte == 0x96 || byte == 0x97 || byte == '$' || byte == 0x80 || byte == 0xA3 || byte == 0xA5 || byte == '+';
}

// Characters that open (line breaking's OP: ( [ { „ ‚ ¡ ¿): no break after them, spaces or not.
bool opens(unsigned char byte)
{
    return byte == '(' || byte == '[' || byte == '{' || byte == 0x84 || byte == 0x82 || byte == 0xA1 || byte == 0xBF;
}

}  // namespace

std::size_t cp1252LastBreak(std::string_view text, std::size_t limit)
{
    // The word that limit falls in: from after the last space at or before limit.
    std::size_t start = limit;
    while (start > 0 && text[start - 1] != ' ')
        --start;
    const auto first = static_cast<unsigned char>(text[start]);
    bool simple = start > 0 && (isLetterOrDigit(first) || isQuote(first) || (start == limit && standsAlone(first)));
    for (std::size_t i = start + 1; simple && i <= limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Closing parentheses and brackets (CP) hold to what stands on either side of them in a word.
        simple = isLetterOrDigit(byte) || isQuote(byte) || byte == ',' || byte == '.' || byte == ':' || byte == ';'
                 || byte == ')' || byte == ']';
    }
    if (simple) {
        // Nothing breaks inside the word; before it, the spaces give a break unless an opening
        // character stands before them, or they begin the text with a single space.
        std::size_t before = start;
        while (before > 0 && text[before - 1] == ' ')
            --before;
        if (start >= 2 && (before == 0 || !opens(static_cast<unsigned char>(text[before - 1]))))
            return start;
    }
    std::vector<char> breaks;
    cp1252Breaks(text, breaks);
    for (std::size_t after = limit; after > 0; --after) {
        if (breaks[after - 1] != 0)
            return after;
    }
    return 0;
}

void cp1252Breaks(std::string_view text, std::vector<char>& breaks)
{
    breaks.assign(text.size(), 0);
    bool simple = true;
    for (char byte : text)
        simple = simple && breaksAfterSpacesOnly(static_cast<unsigned char>(byte));
    if (simple) {
        // The first character gives no break after it, not even a space: the line would begin empty.
        for (std::size_t i = 1; i + 1 < text.size(); ++i)
            breaks[i] = text[i] == ' ' && std::isalnum(static_cast<unsigned char>(text[i + 1])) ? 1 : 0;
        if (!text.empty())
            breaks.back() = 1;  // the end of the text, as line breaking has it
        return;
    }
    std::u32string characters;
    for (char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        characters += code < 0x80 ? char32_t{code} : cp1252Character(code);
    }
    unicodeLibraries().breakOpportunities(characters, breaks);
}

}  // namespace brevund
