// Characters of escaped text: how the wrapping and the output buffer's limit count them.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/codepage.h"

namespace brevund {

// Bytes of the character that starts at text[at]. Where escaping has doubled the trail byte 5C of a
// double-byte character, that character is three bytes. A lead byte before an escaping backslash
// ("\(" or "\)") is a character of its own: the backslash belongs to the escape pair.
std::size_t escapedCharLength(const CodePage& codepage, std::string_view text, std::size_t at);

// The characters of text, each counted as escapedCharLength walks them.
std::size_t countEscapedChars(const CodePage& codepage, std::string_view text);

}  // namespace brevund
