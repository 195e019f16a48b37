// Checking that bytes are UTF-8, for the reading of UTF-8 text, which is checked rather than converted.
#pragma once

#include <string_view>

#include "simd/kernels.h"
#include "simd/utf8rule.h"

namespace brevund {

// The check of the program's kernels: the vector ones pass whole blocks of valid text and leave the
// rest, from the block where something is wrong, to the careful one, a character at a time.
inline Utf8Check checkUtf8(std::string_view bytes) { return kernels().checkUtf8(bytes); }

// The reasons a decoding stops, in the words the user sees.
inline constexpr const char* notValidText = "bytes that are not valid text in this encoding";
inline constexpr const char* endsInsideCharacter = "the file ends inside a character";

}  // namespace brevund
