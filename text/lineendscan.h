// The one pass of the default reading over its text: where a line ends (LF or CR), and what the line
// holds that needs more than a copy on its way to the page. The kernels of the program's ISA do the
// work (simd/kernels.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "simd/kernels.h"
#include "simd/lines.h"

namespace brevund {

// Scans text up to its first LF or CR, adding what it passes to findings. Returns the offset of that
// line end, or text.size() when there is none.
inline std::size_t scanToLineEnd(std::string_view text, LineFindings& findings) { return kernels().scanToLineEnd(text, findings); }

// How many bytes at the start of text are below 128.
inline std::size_t asciiPrefix(std::string_view text) { return kernels().asciiPrefix(text); }

// True when UTF-8 text holds a character from U+0300 on, whose lead byte is 0xCC or above. Every
// character below U+0300 is composed (NFC) as it stands and composes with none of the others, so text
// without such a byte needs no composing.
inline bool mayNeedComposing(std::string_view utf8) { return kernels().mayNeedComposing(utf8); }

}  // namespace brevund
