// Where a line of Windows-1252 text may break, by the rules of Unicode line breaking.
#pragma once

#include <string_view>
#include <vector>

namespace brevund {

// Sizes breaks to text and sets breaks[i] to 1 where a line may break after text[i], else 0. Text of
// ASCII letters, digits, spaces and the separators , . : ; alone (most prose and most wrapped lines)
// breaks only after a space before a letter or digit, which needs no library; any other text asks the Unicode
// libraries.
void cp1252Breaks(std::string_view text, std::vector<char>& breaks);

}  // namespace brevund
