// The one pass of the default reading over its text: where a line ends (LF or CR), and what the line
// holds that needs more than a copy on its way to the page.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__x86_64__) || defined(_M_X64)
#define BREVUND_SCAN_SSE2 1
#include <emmintrin.h>
#endif

#include "pdf/linescan.h"

namespace brevund {

struct LineFindings {
    LineTraits traits;  // what the text flow needs: escapes, form feeds, bytes above 127
    bool tabs = false;  // tabs, which expand to spaces
    std::size_t trailing = 0;  // bytes 80 to BF, which follow the first byte of a UTF-8 character
};

// Scans text up to its first LF or CR, adding what it passes to findings. Returns the offset of that
// line end, or text.size() when there is none. Sixteen, thirty-two or sixty-four bytes at a time where
// the processor has SSE2, AVX2 or AVX-512.
std::size_t scanToLineEnd(std::string_view text, LineFindings& findings);
std::size_t scanToLineEndPortable(std::string_view text, LineFindings& findings);  // a byte at a time

// Each width of the scan on its own, for holding one against another.
enum class LineEndWidth { Portable, Sse2, Avx2, Avx512 };
using LineEndScanner = std::size_t (*)(std::string_view text, LineFindings& findings);
// The scan of that width, or nullptr where this build or this processor lacks it.
LineEndScanner lineEndScanner(LineEndWidth width);

// How many bytes at the start of text are below 128. Inline, for the short runs of ASCII between the
// letters of other scripts.
inline std::size_t asciiPrefix(std::string_view text)
{
    std::size_t at = 0;
#ifdef BREVUND_SCAN_SSE2
    for (; at + 16 <= text.size(); at += 16) {
        const auto high = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at))));
        if (high != 0)
            return at + static_cast<std::size_t>(std::countr_zero(high));
    }
#endif
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// True when UTF-8 text holds a character from U+0300 on, whose lead byte is 0xCC or above. Every
// character below U+0300 is composed (NFC) as it stands and composes with none of the others, so text
// without such a byte needs no composing.
bool mayNeedComposing(std::string_view utf8);

}  // namespace brevund
