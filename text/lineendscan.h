// The one pass of the default reading over its text: where a line ends (LF or CR), and what the line
// holds that needs more than a copy on its way to the page.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// The widest of the scan that this build and this processor run.
LineEndWidth widestLineEndWidth();

// The bytes a batch of lines looks for among 64 bytes, one bit a byte, the first byte in the lowest bit.
struct LineEndMasks {
    // LF and CR but the LF of a CR LF (where the CR is in the chunks masked in the same call), and
    // tabs and form feeds: a batch stops at them.
    std::uint64_t ends;
    std::uint64_t escapes;    // backslashes and parentheses
    std::uint64_t highbytes;  // bytes above 127
    std::uint64_t trailing;   // bytes 80 to BF
};
// Fills masks[0] to masks[count - 1] for the count chunks of 64 bytes from data on, all of them readable.
using LineEndMasker = void (*)(const char* data, std::size_t count, LineEndMasks* masks);
// One compare a kind with AVX-512, a byte at a time for the tests; nullptr for the widths between, and
// where this build or this processor lacks the width.
LineEndMasker lineEndMasker(LineEndWidth width);

// What a batch of lines needs to know of each line.
struct BatchFindings {
    std::size_t escapes = 0;
    std::size_t trailing = 0;  // bytes 80 to BF
    bool highbytes = false;
};

// The default reading's lines for MaskedLinesOf: they end at LF, CR and CR LF, and where a tab or form
// feed stops the batch; each counts what BatchFindings holds.
struct LineEndLines {
    using Masks = LineEndMasks;
    using Traits = BatchFindings;
    static constexpr std::size_t kinds = 3;
    static constexpr bool findsHighBytes = true;

    [[gnu::always_inline]] static std::uint64_t ends(const Masks& masks) { return masks.ends; }
    [[gnu::always_inline]] static std::array<std::uint64_t, kinds> counted(const Masks& masks)
    {
        return {masks.escapes, masks.highbytes, masks.trailing};
    }
    template <std::size_t kind>
    [[gnu::always_inline]] static void add(Traits& findings, std::size_t count)
    {
        if constexpr (kind == 0)
            findings.escapes += count;
        else if constexpr (kind == 1)
            findings.highbytes |= count != 0;
        else
            findings.trailing += count;
    }
};

// The lines of a stretch converted to Windows-1252 for MaskedLinesOf, with masks of the same kinds:
// highbytes marks each byte above 127, which was a character of two bytes or more in UTF-8, and
// trailing those of them that were three bytes. Each line counts its escapes and, in trailing, the
// bytes its UTF-8 had beyond its Windows-1252 bytes: where the text stands after it.
struct ConvertedLines : LineEndLines {
    template <std::size_t kind>
    [[gnu::always_inline]] static void add(Traits& findings, std::size_t count)
    {
        LineEndLines::add<kind>(findings, count);
        if constexpr (kind == 1)
            findings.trailing += count;
    }
};
// The masks of Windows-1252 text for ConvertedLines, at the same widths as lineEndMasker.
LineEndMasker convertedLineMasker(LineEndWidth width);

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
