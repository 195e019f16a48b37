// Characters of escaped text: how the wrapping and the output buffer's limit count them.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/codepage.h"

namespace brevund {

// The characters of text, escaped as a PDF string. Where escaping has doubled the trail byte 5C of a
// double-byte character, that character is three bytes; a lead byte before an escaping backslash
// ("\(" or "\)") is a character of its own: the backslash belongs to the escape pair.
std::size_t countEscapedChars(const CodePage& codepage, std::string_view text);

}  // namespace brevund
