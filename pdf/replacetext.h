#pragma once

#include <string>
#include <string_view>

namespace brevund {

// Text with every occurrence of TextToReplace replaced by NewText, case-sensitively; text that a
// replacement inserted is never searched again. Linear in the length of Text.
// An empty TextToReplace leaves Text unchanged.
std::string ReplaceText(std::string_view Text, std::string_view TextToReplace, std::string_view NewText);

// The escaping of a PDF literal string: backslashes doubled, then a backslash before each parenthesis.
// Works on bytes, so in a double-byte code page a trail byte 5C is doubled too and stays a backslash
// that escapes nothing else.
std::string escapePdfString(std::string_view text);

// True when text holds a character that escapePdfString changes.
bool needsEscaping(std::string_view text);

}  // namespace brevund
