// Where a line of Windows-1252 text may break, by the rules of Unicode line breaking.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace brevund {

// Sizes breaks to text and sets breaks[i] to 1 where a line may break after text[i], else 0. Text of
// ASCII letters, digits, spaces and the separators , . : ; alone breaks only after a space before a
// letter or digit, which needs no library; any other text asks the Unicode libraries.
void cp1252Breaks(std::string_view text, std::vector<char>& breaks);

// The last place where text may break at or before limit (a break there puts text[limit] first on the
// next line), counted from text's start; 0 where there is none. limit < text.size(). Where the word
// that limit falls in is of letters, digits and separators after a space (most wrapped lines), the
// answer needs no library.
std::size_t cp1252LastBreak(std::string_view text, std::size_t limit);

}  // namespace brevund
