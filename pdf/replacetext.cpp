/*
 * Provides plain text replacement and PDF literal-string escaping; the escaped string is sized
 * once from the escape count traitsOf reports, then filled by copyEscaped.
 */
#include "pdf/replacetext.h"

#include "pdf/linescan.h"

namespace brevund {

std::string ReplaceText(std::string_view Text, std::string_view TextToReplace, std::string_view NewText)
{
    if (TextToReplace.empty())
        return std::string(Text);
    std::string result;
    std::size_t from = 0;
    std::size_t found = Text.find(TextToReplace);
    if (found == std::string_view::npos)
        return std::string(Text);
    result.reserve(Text.size() + Text.size() / 8 + NewText.size());
    while (found != std::string_view::npos) {
        result.append(Text.substr(from, found - from));
        result.append(NewText);
        // The search resumes after the match, so matches never overlap: replacing "aa" in "aaa"
        // with "b" matches at 0, finds nothing from 2, and gives "ba".
        from = found + TextToReplace.size();
        found = Text.find(TextToReplace, from);
    }
    result.append(Text.substr(from));
    return result;
}

bool needsEscaping(std::string_view text) { return traitsOf(text).escapes != 0; }

std::string escapePdfString(std::string_view text)
{
    std::string escaped(text.size() + traitsOf(text).escapes, '\0');
    copyEscaped(escaped.data(), text);
    return escaped;
}

}  // namespace brevund
