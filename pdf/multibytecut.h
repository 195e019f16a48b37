// Where a long line that holds multi-byte characters is cut: the character positions the wrapping
// needs, found by walking many characters at a time rather than recording every character's bounds.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/codepage.h"

namespace brevund {

struct MultiByteCut {
    bool fits = false;           // the rest of the line holds no more than limit characters
    std::size_t lastStart = 0;   // where character limit of the rest begins
    std::size_t lastEnd = 0;     // where it ends
    std::size_t afterBreak = 0;  // just after the rightmost break character among characters
                                 // max(limit / 2, 1) to limit, or 0 where there is none
};

// Positions are offsets in line; the rest begins at cursor, at a character's start. escaped: the line
// holds escape pairs (its backslashes and parentheses carry an escaping backslash).
MultiByteCut findMultiByteCut(std::string_view line, std::size_t cursor, std::size_t limit, bool escaped,
                              const CodePage& codepage);

}  // namespace brevund
