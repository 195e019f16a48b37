#include "text/linepart.h"

#include "pdf/utf8.h"
#include "text/lines.h"

namespace brevund {

namespace {

// Characters that nothing before them changes: composition starts at them afresh. A visible ASCII
// character first, as the most common; then the letters of the scripts that may go on for a long way
// without one (Latin-1, CJK ideographs and Hangul syllables).
bool startsAfresh(char32_t c)
{
    return (c > U' ' && c < 0x300) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
           || (c >= 0xAC00 && c <= 0xD7A3);
}

}  // namespace

std::size_t partEnd(std::string_view text, bool anywhere)
{
    // Visible ASCII, found a byte at a time from the end.
    for (std::size_t at = text.size(); at > 1; --at) {
        const auto byte = static_cast<unsigned char>(text[at - 1]);
        if (byte > ' ' && byte < 0x7F)
            return at - 1;
    }
    // None: the last character that starts afresh, or any, and is not the first.
    std::size_t found = 0;
    std::size_t last = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        // The bytes of a character cut off at the end of text are no place to end a part.
        const bool whole = utf8WellFormedLength(text.substr(at)) != 0;
        if (startsAfresh(nextCodePointChecked(text, at)) && start > 0)
            found = start;
        if (whole)
            last = start;
    }
    return found == 0 && anywhere ? last : found;
}

}  // namespace brevund
