// The one pass over the input bytes: where a line ends, and which bytes in it need more than a copy.
// The kernels of the program's ISA do the work (simd/kernels.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "simd/kernels.h"
#include "simd/lines.h"

namespace brevund {

// Scans text up to its first carriage return, adding what it passes to traits. Returns the offset of
// that carriage return, or text.size() when there is none.
inline LineScanner lineScanner() { return kernels().scanToCr; }
// The same scan for long stretches of a line, where the bytes it looks for are far apart: it passes
// over runs of ordinary bytes faster, and short lines slower.
inline LineScanner stretchScanner() { return kernels().scanStretchToCr; }

// One of the 19 characters a long line may be cut after.
inline bool isBreakCharacter(char c) { return breakCharacters.contains(static_cast<unsigned char>(c)); }

// The offset just after the rightmost break character in text, or 0 when it holds none.
inline std::size_t afterRightmostBreak(std::string_view text) { return kernels().afterRightmostBreak(text); }

// Copies text to out with a backslash before each backslash and parenthesis; out has room for the
// text and its escapes. Returns the end of what it wrote.
inline char* copyEscaped(char* out, std::string_view text) { return kernels().copyEscaped(out, text); }

// No byte above 127: every byte is a character of its own, in every code page we read.
inline bool isAscii(std::string_view text) { return kernels().asciiPrefix(text) == text.size(); }

// The traits of a whole line, carriage returns included as ordinary bytes.
LineTraits traitsOf(std::string_view line);

}  // namespace brevund
