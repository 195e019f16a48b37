// What the line scans find in a line, and the kinds of line they find: the classic reading's, which end
// at carriage returns, and the default reading's, which end at LF, CR and CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "simd/byteset.h"

namespace brevund {

// The 19 characters a long line may be cut after.
inline constexpr ByteSet breakCharacters = byteSetOf("*&^%$#,. ;<=>[])}!\"");

// Whether a byte that ends a line in a batch of the default reading's lines stops the batch instead: a
// tab, a form feed, or a terminal's BS or ESC, for a line that is prepared before it is written.
inline bool stopsBatch(char byte) { return byte == '\t' || byte == '\f' || byte == '\b' || byte == '\x1B'; }

// What the text flow needs to know about a line before it writes it.
struct LineTraits {
    std::size_t escapes = 0;  // backslashes and parentheses: each takes an escaping backslash
    bool formfeed = false;    // the line starts a new page
    bool highbytes = false;   // a byte above 127: in a multi-byte code page, maybe a character of several bytes
    bool held = true;         // false: the line was too long to hold, and LineSource::longline reads it
    bool continues = false;   // the line was too long to hold, and goes on in the next one
    bool styled = false;      // the line holds style marks (pdf/stylemark.h)
};

// What the default reading's scan finds in a line.
struct LineFindings {
    LineTraits traits;  // what the text flow needs: escapes, form feeds, bytes above 127
    bool tabs = false;  // tabs, which expand to spaces, or a terminal's BS or ESC, which style the text (text/terminalstyle.h)
    std::size_t trailing = 0;  // bytes 80 to BF, which follow the first byte of a UTF-8 character
};

// What a batch of the default reading's lines needs to know of each line.
struct BatchFindings {
    std::size_t escapes = 0;
    std::size_t trailing = 0;  // bytes 80 to BF
    bool highbytes = false;
};

// How the lines of a block are found: from lists of their ends made 64 bytes at a time (masked), or by
// scanning each line on its own (scanned); Fastest takes the way the ISA's table names.
enum class LineWalk { Fastest, Masked, Scanned };

// The kinds of line a masked walk takes, each with the bytes it counts between two line ends; which
// bytes they are, the kernels know (simd/generic/linekinds.h).

// The classic reading's lines: they end at carriage returns, and each counts its escapes and form feeds.
struct CarriageReturnLines {
    using Traits = LineTraits;
    static constexpr std::size_t kinds = 2;        // escapes, form feeds
    static constexpr bool findsHighBytes = false;  // the walk leaves bytes above 127 to its caller
    template <std::size_t kind>
    [[gnu::always_inline]] static void add(Traits& traits, std::size_t count)
    {
        if constexpr (kind == 0)
            traits.escapes += count;
        else
            traits.formfeed |= count != 0;
    }
};

// The default reading's lines: they end at LF, CR and CR LF, and where a tab, form feed, BS or ESC
// stops the batch; each counts its escapes, its bytes above 127 and its bytes 80 to BF.
struct LineEndLines {
    using Traits = BatchFindings;
    static constexpr std::size_t kinds = 3;
    static constexpr bool findsHighBytes = true;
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

// The lines of a stretch converted to Windows-1252, with the same ends: each byte above 127 was a
// character of two UTF-8 bytes or more, and the third kind counts those of them that were three. Each
// line counts its escapes and, in trailing, the bytes its UTF-8 had beyond its Windows-1252 bytes:
// where the text stands after it.
struct ConvertedLines : LineEndLines {
    template <std::size_t kind>
    [[gnu::always_inline]] static void add(Traits& findings, std::size_t count)
    {
        LineEndLines::add<kind>(findings, count);
        if constexpr (kind == 1)
            findings.trailing += count;
    }
};

// The line ends of a stretch of a block (at most stretchChunks chunks of 64 bytes), each with the
// bytes of each kind in the stretch before it, as a lister finds them.
template <typename Kind>
struct StretchListing {
    static constexpr std::size_t stretchChunks = 16;
    static constexpr std::size_t stretchBytes = stretchChunks * 64;
    struct End {
        std::uint16_t at;  // in the stretch
        std::array<std::uint16_t, Kind::kinds> before;
    };
    // A lister may write two ends for every chunk, whatever the chunk holds: room for those past the last.
    std::array<End, stretchBytes + 2> ends;
    std::size_t count = 0;
    std::array<std::uint16_t, Kind::kinds> total{};  // the bytes of each kind in the whole stretch
};

// Lists the line ends of the size bytes at data (at most a stretch) into listing.
template <typename Kind>
using StretchLister = void (*)(const char* data, std::size_t size, StretchListing<Kind>& listing);

}  // namespace brevund
