// Checking that bytes are UTF-8, for the reading of UTF-8 text, which is checked rather than converted.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevund {

struct Utf8Check {
    enum class Stop { End, Invalid, CutOff };
    std::size_t valid = 0;  // how many bytes at the start are whole, valid characters
    Stop stop = Stop::End;  // End: all of them; CutOff: the rest starts a character that the bytes end inside
};

Utf8Check checkUtf8(std::string_view bytes);

// The reasons a decoding stops, in the words the user sees.
inline constexpr const char* notValidText = "bytes that are not valid text in this encoding";
inline constexpr const char* endsInsideCharacter = "the file ends inside a character";

}  // namespace brevund
