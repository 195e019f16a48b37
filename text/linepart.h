// A line too long to hold whole comes in parts. A part ends where the text may be cut without
// changing it: composition (NFC) and tab stops work on each part as on the whole line, and the spaces
// at the line's end all fall in its last part.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevund {

// The most bytes of one line that the default reading holds at once, unless a reader is told otherwise.
constexpr std::size_t defaultLinePart = 256 * 1024;

// Where a part of the UTF-8 text may end: before the last character that is neither a space nor
// composes with what comes before it; 0 where none does. anywhere: before the last character, where
// none does (a line of spaces alone, or of marks that compose), so that no line is held whole.
std::size_t partEnd(std::string_view text, bool anywhere = false);

}  // namespace brevund
