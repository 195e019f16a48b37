/*
 * Splits a typed header or footer into its three parts, keeping each % pair whole, so that
 * fillDecorPart can expand the pairs on every page from the file's fields and page numbers.
 * decorFieldText turns a field's raw bytes into one line of UTF-8.
 */
#include "pdf/pagedecor.h"

#include <stdexcept>

#include "pdf/numbertext.h"
#include "pdf/utf8.h"

namespace brevund {

DecorLine parseDecorLine(std::string_view text)
{
    DecorLine line;
    std::size_t part = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '|') {
            // A third '|' would make a fourth part, which the three-element array has no room for.
            if (++part == line.parts.size())
                throw std::invalid_argument("'" + std::string(text) + "' has more than three parts (left|centre|right)");
            continue;
        }
        if (c == '%') {
            const char field = at + 1 < text.size() ? text[at + 1] : '\0';
            if (std::string_view("fFdtpP%").find(field) == std::string_view::npos || field == '\0')
                throw std::invalid_argument("'" + std::string(text) + "': % must be followed by f, F, d, t, p, P or %");
            line.parts[part] += c;
            line.parts[part] += field;
            // Skips the field character, so "%%p" stays the pair "%%" followed by a literal 'p'
            // rather than a field.
            ++at;
            continue;
        }
        line.parts[part] += c;
    }
    return line;
}

std::string decorFieldText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        // Bad bytes decode to U+FFFD rather than failing.
        const char32_t c = nextCodePointChecked(bytes, at);
        appendUtf8(text, c < 0x20 || (c >= 0x7F && c < 0xA0) ? U'?' : c);  // C0, DEL and C1 controls
    }
    return text;
}

std::string fillDecorPart(std::string_view part, const DecorFields& fields, std::int64_t page, std::int64_t pages)
{
    std::string text;
    for (std::size_t at = 0; at < part.size(); ++at) {
        // A lone % at the very end is copied as it stands.
        if (part[at] != '%' || at + 1 == part.size()) {
            text += part[at];
            continue;
        }
        switch (part[++at]) {
        case 'f': text += fields.name; break;
        case 'F': text += fields.path; break;
        case 'd': text += fields.date; break;
        case 't': text += fields.title; break;
        case 'p': text += numberText(page); break;
        case 'P': text += numberText(pages); break;
        default: text += part[at]; break;  // %%
        }
    }
    return text;
}

}  // namespace brevund
