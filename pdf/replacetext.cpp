#include "pdf/replacetext.h"

#include <cstdint>
#include <cstring>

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

namespace {

// Eight bytes at a time: a word has a zero byte when (w - 0x01..) & ~w & 0x80.. is non-zero.
constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

bool hasByte(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ (ones * byte);
    return ((x - ones) & ~x & highs) != 0;
}

}  // namespace

bool needsEscaping(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (hasByte(word, '\\') || hasByte(word, '(') || hasByte(word, ')'))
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
