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

// The widest check the processor has.
Utf8Check checkUtf8(std::string_view bytes);

// The checks by vector width, each with the same result: the vector ones only pass whole blocks of
// valid text and leave the rest, from the block where something is wrong, to the portable one.
enum class Utf8Width { Portable, Avx2 };
using Utf8Checker = Utf8Check (*)(std::string_view bytes);
Utf8Checker utf8Checker(Utf8Width width);  // nullptr where the processor lacks that width

// The reasons a decoding stops, in the words the user sees.
inline constexpr const char* notValidText = "bytes that are not valid text in this encoding";
inline constexpr const char* endsInsideCharacter = "the file ends inside a character";

}  // namespace brevund
