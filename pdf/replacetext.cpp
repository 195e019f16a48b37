#include "pdf/replacetext.h"

#include "pdf/bytescan.h"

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
        from = found + TextToReplace.size();
        found = Text.find(TextToReplace, from);
    }
    result.append(Text.substr(from));
    return result;
}

bool needsEscaping(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = loadWord(text.data() + i);
        if (wordHasByte(word, '\\') || wordHasParenthesis(word))
            return true;
    }
    for (; i < text.size(); ++i)
        if (text[i] == '\\' || text[i] == '(' || text[i] == ')')
            return true;
    return false;
}

std::string escapePdfString(std::string_view text)
{
    if (!needsEscaping(text))
        return std::string(text);
    std::string escaped = ReplaceText(text, "\\", "\\\\");
    escaped = ReplaceText(escaped, "(", "\\(");
    return ReplaceText(escaped, ")", "\\)");
}

}  // namespace brevund
