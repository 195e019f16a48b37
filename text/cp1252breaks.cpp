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

}  // namespace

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
