// The one pass over the input bytes: where a line ends, and which bytes in it need more than a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace brevund {

// What the text flow needs to know about a line before it writes it.
struct LineTraits {
    std::size_t escapes = 0;  // backslashes and parentheses: each takes an escaping backslash
    bool formfeed = false;    // the line starts a new page
    bool highbytes = false;   // a byte above 127: in a multi-byte code page, maybe a character of several bytes
    bool held = true;         // false: the line was too long to hold, and LineSource::longline reads it
};

enum class ScanWidth { Portable, Sse2, Avx2, Avx512 };

// Scans text up to its first carriage return, adding what it passes to traits. Returns the offset of
// that carriage return, or text.size() when there is none.
using LineScanner = std::size_t (*)(std::string_view text, LineTraits& traits);

// The widest scanner this processor runs; the others stay available so tests can hold them side by side.
LineScanner lineScanner();
LineScanner lineScanner(ScanWidth width);  // nullptr when this build or processor lacks the width
ScanWidth widestScanWidth();
// The same scan for long stretches of a line, where the bytes it looks for are far apart: it passes
// over runs of ordinary bytes faster, and short lines slower.
LineScanner stretchScanner();

// The bytes a scan looks for among 64 bytes, one bit a byte, the first byte in the lowest bit.
struct ChunkMasks {
    std::uint64_t crs;
    std::uint64_t escapes;    // backslashes and parentheses
    std::uint64_t formfeeds;
    std::uint64_t highbytes;  // bytes above 127
};

// Fills masks[0] to masks[count - 1] for the count chunks of 64 bytes from data on, all of them readable.
using ChunkMasker = void (*)(const char* data, std::size_t count, ChunkMasks* masks);
// Masks come one compare a kind with AVX-512 and a byte at a time for the tests; nullptr for the widths
// between, and when this build or processor lacks the width.
ChunkMasker chunkMasker(ScanWidth width);

// One of the 19 characters a long line may be cut after.
bool isBreakCharacter(char c);

// The offset just after the rightmost break character in text, or 0 when it holds none: 32 bytes at
// a time where the processor has AVX2, 16 where it has SSE2.
std::size_t afterRightmostBreak(std::string_view text);
std::size_t afterRightmostBreakPortable(std::string_view text);  // a byte at a time, for the tests
using BreakFinder = std::size_t (*)(std::string_view text);
// nullptr when this build or processor lacks the width; 64 bytes at a time gain nothing here, so
// ScanWidth::Avx512 finds them 32 at a time.
BreakFinder breakFinder(ScanWidth width);

// Copies text to out with a backslash before each backslash and parenthesis; out has room for the
// text and its escapes. Returns the end of what it wrote.
char* copyEscaped(char* out, std::string_view text);
using EscapedCopier = char* (*)(char* out, std::string_view text);
// The same copy at one width, for the tests: 32 bytes at a time with AVX-512 VBMI2 for ScanWidth::Avx512,
// 16 at a time with SSE2 for the two below; nullptr when this build or processor lacks the width.
EscapedCopier escapedCopier(ScanWidth width);

// Copies the size bytes of a line from in to out in sixteen-byte moves, the last overlapping the one
// before, writing nothing past them: for the lengths of a line the library's copy costs more in its
// call than in its moves. Returns the end of what it wrote.
[[gnu::always_inline]] inline char* copyLine(char* out, const char* in, std::size_t size)
{
    const auto move16 = [](char* to, const char* from) {
#if defined(__x86_64__) || defined(_M_X64)
        // Not a memcpy call: the compiler might turn a loop of them back into the library's copy.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#else
        std::memcpy(to, from, 16);
#endif
    };
    if (size >= 16) {
        for (std::size_t at = 0; at + 16 < size; at += 16)
            move16(out + at, in + at);
        move16(out + size - 16, in + size - 16);
    } else if (size >= 8) {
        std::memcpy(out, in, 8);
        std::memcpy(out + size - 8, in + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + size - 4, in + size - 4, 4);
    } else {
        for (std::size_t at = 0; at < size; ++at)
            out[at] = in[at];
    }
    return out + size;
}

using LineCopier = char* (*)(char* out, const char* in, std::size_t size);
// copyLine at one width, for the tests: with AVX-512 a line of up to 64 bytes goes in one masked move;
// nullptr when this build or processor lacks the width.
LineCopier lineCopier(ScanWidth width);
// The widest: AVX-512's where the processor has it, else copyLine itself.
extern const LineCopier widestLineCopier;

// The traits of a whole line, carriage returns included as ordinary bytes.
LineTraits traitsOf(std::string_view line);

}  // namespace brevund
