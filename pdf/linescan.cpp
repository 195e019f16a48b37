#include "pdf/linescan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "pdf/bytescan.h"

#if defined(__x86_64__) || defined(_M_X64)
#define BREVUND_X86 1
#include <immintrin.h>
#endif

namespace brevund {

namespace {

bool isEscaped(char c) { return c == '\\' || c == '(' || c == ')'; }

// Adds the traits of the bytes of one block before the carriage return; masks hold one bit a byte.
inline void addMasks(LineTraits& traits, std::uint32_t escapes, std::uint32_t formfeeds, std::uint32_t high)
{
    traits.escapes += static_cast<std::size_t>(std::popcount(escapes));
    traits.formfeed |= formfeeds != 0;
    traits.highbytes |= high != 0;
}

std::size_t scanTail(std::string_view text, std::size_t at, LineTraits& traits)
{
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\r')
            return at;
        traits.escapes += isEscaped(c);
        traits.formfeed |= c == '\f';
        traits.highbytes |= static_cast<unsigned char>(c) >= 0x80;
    }
    return at;
}

// Eight bytes at a time in a general-purpose register: for processors without the vector units below.
std::size_t scanPortable(std::string_view text, LineTraits& traits)
{
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        const std::uint64_t word = loadWord(text.data() + at);
        if (wordHasByte(word, '\r'))
            return scanTail(text, at, traits);
        if (wordHasByte(word, '\\') || wordHasParenthesis(word) || wordHasByte(word, '\f') || wordHasHighByte(word))
            scanTail(text.substr(0, at + 8), at, traits);
    }
    return scanTail(text, at, traits);
}

void masksPortable(const char* data, std::size_t count, ChunkMasks* masks)
{
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
        ChunkMasks found{};
        for (std::size_t at = 0; at < 64; ++at) {
            const char c = data[chunk * 64 + at];
            const std::uint64_t bit = std::uint64_t{1} << at;
            found.crs |= c == '\r' ? bit : 0;
            found.escapes |= isEscaped(c) ? bit : 0;
            found.formfeeds |= c == '\f' ? bit : 0;
            found.highbytes |= static_cast<unsigned char>(c) >= 0x80 ? bit : 0;
        }
        masks[chunk] = found;
    }
}

#ifdef BREVUND_X86

// One bit for each backslash or parenthesis among sixteen bytes.
inline std::uint32_t escapeMask(__m128i v)
{
    const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')),
                                         // "(" and ")" differ in the last bit only
                                         _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(1), v), _mm_set1_epi8('(')));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(escaped));
}

std::size_t scanSse2(std::string_view text, LineTraits& traits)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i formfeed = _mm_set1_epi8('\f');
    const char* data = text.data();
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const std::uint32_t escapes = escapeMask(v);
        auto formfeeds = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, formfeed)));
        auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(v));
        if (crs != 0) {
            const std::uint32_t before = (crs & (0 - crs)) - 1;  // the bytes before the first carriage return
            addMasks(traits, escapes & before, formfeeds & before, high & before);
            return at + static_cast<std::size_t>(std::countr_zero(crs));
        }
        addMasks(traits, escapes, formfeeds, high);
    }
    return scanTail(text, at, traits);
}

// Each backslash or parenthesis among 32 bytes marked with all bits set.
__attribute__((target("avx2"))) inline __m256i escapesAvx2(__m256i v)
{
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\\')),
                           // "(" and ")" differ in the last bit only
                           _mm256_cmpeq_epi8(_mm256_andnot_si256(_mm256_set1_epi8(1), v), _mm256_set1_epi8('(')));
}

__attribute__((target("avx2"))) std::size_t scanAvx2(std::string_view text, LineTraits& traits)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i formfeed = _mm256_set1_epi8('\f');
    const char* data = text.data();
    std::size_t at = 0;
    for (; at + 32 <= text.size(); at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
        const auto crs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr)));
        const __m256i escaped = escapesAvx2(v);
        const __m256i formfeeds = _mm256_cmpeq_epi8(v, formfeed);
        const std::uint32_t before = crs != 0 ? (crs & (0 - crs)) - 1 : ~std::uint32_t{0};
        // One test for the three kinds together (a byte above 127 has its top bit): most blocks hold none.
        const auto any = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(escaped, formfeeds), v)));
        if ((any & before) != 0)
            addMasks(traits, static_cast<std::uint32_t>(_mm256_movemask_epi8(escaped)) & before,
                     static_cast<std::uint32_t>(_mm256_movemask_epi8(formfeeds)) & before,
                     static_cast<std::uint32_t>(_mm256_movemask_epi8(v)) & before);
        if (crs != 0)
            return at + static_cast<std::size_t>(std::countr_zero(crs));
    }
    // The last bytes in sixteen-byte steps, then one at a time.
    const std::size_t rest = scanSse2(text.substr(at), traits);
    return at + rest;
}

// The masks of 64 bytes, one compare each.
__attribute__((target("avx512bw,popcnt"))) inline ChunkMasks masksOfAvx512(const char* bytes)
{
    const __m512i v = _mm512_loadu_si512(bytes);
    return ChunkMasks{_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')),
                      _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\\')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('('))
                          | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(')')),
                      _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\f')), _mm512_movepi8_mask(v)};
}

__attribute__((target("avx512bw,popcnt"))) void masksAvx512(const char* data, std::size_t count, ChunkMasks* masks)
{
    for (std::size_t chunk = 0; chunk < count; ++chunk)
        masks[chunk] = masksOfAvx512(data + chunk * 64);
}

__attribute__((target("avx512bw,popcnt"))) std::size_t scanAvx512(std::string_view text, LineTraits& traits)
{
    std::size_t at = 0;
    for (; at + 64 <= text.size(); at += 64) {
        const ChunkMasks found = masksOfAvx512(text.data() + at);
        const std::uint64_t before = found.crs != 0 ? (found.crs & (0 - found.crs)) - 1 : ~std::uint64_t{0};
        traits.escapes += static_cast<std::size_t>(std::popcount(found.escapes & before));
        traits.formfeed |= (found.formfeeds & before) != 0;
        traits.highbytes |= (found.highbytes & before) != 0;
        if (found.crs != 0)
            return at + static_cast<std::size_t>(std::countr_zero(found.crs));
    }
    return at + scanAvx2(text.substr(at), traits);
}

// A long stretch of a line: 128 bytes at a time are only tested for any byte the scan looks for, and
// go through the full scan only where they hold one.
__attribute__((target("avx2"))) std::size_t scanStretchAvx2(std::string_view text, LineTraits& traits)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i formfeed = _mm256_set1_epi8('\f');
    const char* data = text.data();
    std::size_t at = 0;
    for (; at + 128 <= text.size(); at += 128) {
        __m256i any = _mm256_setzero_si256();
        for (std::size_t part = 0; part < 128; part += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + part));
            // The byte itself marks a byte above 127 with its top bit.
            any = _mm256_or_si256(any, _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, cr), escapesAvx2(v)),
                                                       _mm256_or_si256(_mm256_cmpeq_epi8(v, formfeed), v)));
        }
        if (_mm256_movemask_epi8(any) == 0)
            continue;
        if (const std::size_t end = scanAvx2(text.substr(at, 128), traits); end < 128)
            return at + end;
    }
    return at + scanAvx2(text.substr(at), traits);
}

#endif

// The 19 characters a long line may be cut after.
constexpr std::array<bool, 256> breakCharacters = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("*&^%$#,. ;<=>[])}!\""))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

}  // namespace

bool isBreakCharacter(char c) { return breakCharacters[static_cast<unsigned char>(c)]; }

std::size_t afterRightmostBreakPortable(std::string_view text)
{
    for (std::size_t at = text.size(); at > 0; --at)
        if (isBreakCharacter(text[at - 1]))
            return at;
    return 0;
}

#ifdef BREVUND_X86
// Where a block's rightmost found byte ends: just after the highest bit set in its mask.
inline std::size_t afterHighestBit(std::uint32_t mask) { return 32 - static_cast<std::size_t>(std::countl_zero(mask)); }

// Sixteen bytes to out, a backslash before each byte whose bit is set in escapes.
inline char* copyBlockEscaped(char* out, const char* block, std::size_t size, std::uint32_t escapes)
{
    std::size_t done = 0;
    for (; escapes != 0; escapes &= escapes - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
        std::memcpy(out, block + done, at - done);
        out += at - done;
        *out++ = '\\';
        done = at;  // the escaped byte goes with the next stretch
    }
    std::memcpy(out, block + done, size - done);
    return out + (size - done);
}

// The same for a block followed by at least sixteen more bytes of text: whatever is still to be written
// from any place in the block on takes sixteen bytes at least, so each stretch goes out as a whole
// sixteen-byte store of which only its own bytes stay.
inline char* copyInnerBlockEscaped(char* out, __m128i block, std::uint32_t escapes)
{
    alignas(16) char bytes[32];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), block);
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), _mm_setzero_si128());
    std::size_t done = 0;
    for (; escapes != 0; escapes &= escapes - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done)));
        out += at - done;
        *out++ = '\\';
        done = at;  // the escaped byte goes with the next stretch
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done)));
    return out + (16 - done);
}

char* copyEscapedSse2(char* out, std::string_view text)
{
    const char* from = text.data();
    const char* const end = from + text.size();
    for (; end - from >= 32; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        out = copyInnerBlockEscaped(out, v, escapeMask(v));
    }
    for (; end - from >= 16; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        out = copyBlockEscaped(out, from, 16, escapeMask(v));
    }
    // The last bytes through a block of their own, never reading past the text.
    alignas(16) char last[16] = {};
    const auto size = static_cast<std::size_t>(end - from);
    std::memcpy(last, from, size);
    const std::uint32_t escapes = escapeMask(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    return copyBlockEscaped(out, last, size, escapes & ((1U << size) - 1));
}

std::size_t afterRightmostBreakSse2(std::string_view text)
{
    // Ranges of break characters: 32 to 38 (space to "&"), 41 to 42, 59 to 62, 93 to 94; and ",", ".", "[", "}".
    const auto inRange = [](__m128i v, char low, char count) {
        // Unsigned v - low < count, as a signed comparison after moving the range to the bottom.
        const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low - 128)));
        return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
    };
    const auto equals = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    std::size_t end = text.size();
    for (; end >= 16; end -= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + end - 16));
        const __m128i breaks = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(inRange(v, 32, 7), inRange(v, 41, 2)), _mm_or_si128(inRange(v, 59, 4), inRange(v, 93, 2))),
            _mm_or_si128(_mm_or_si128(equals(v, ','), equals(v, '.')), _mm_or_si128(equals(v, '['), equals(v, '}'))));
        if (const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(breaks)); mask != 0)
            return end - 16 + afterHighestBit(mask);
    }
    return afterRightmostBreakPortable(text.substr(0, end));
}

// One bit for each high nibble that begins a break character, and for each low nibble the bits of
// the high nibbles it ends one with: a byte is a break character when its two lookups share a bit.
struct NibbleTables {
    alignas(32) std::array<char, 32> low{};
    alignas(32) std::array<char, 32> high{};
};
constexpr NibbleTables breakNibbles = [] {
    NibbleTables tables;
    std::array<int, 16> bitOfHigh{};
    int bits = 0;
    for (int c = 0; c < 128; ++c) {
        if (!breakCharacters[static_cast<std::size_t>(c)])
            continue;
        const auto high = static_cast<std::size_t>(c >> 4);
        if (bitOfHigh[high] == 0)
            bitOfHigh[high] = 1 << bits++;
        // Both lanes of a 32-byte register look up their own copy of the table.
        for (const std::size_t lane : {std::size_t{0}, std::size_t{16}}) {
            tables.high[lane + high] = static_cast<char>(bitOfHigh[high]);
            tables.low[lane + static_cast<std::size_t>(c & 15)] |= static_cast<char>(bitOfHigh[high]);
        }
    }
    return tables;
}();

__attribute__((target("avx2"))) std::size_t afterRightmostBreakAvx2(std::string_view text)
{
    const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(breakNibbles.low.data()));
    const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(breakNibbles.high.data()));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    if (text.size() < 32)
        return afterRightmostBreakSse2(text);
    // Blocks from the end back; the first bytes through a block at the start, which overlaps one searched.
    std::size_t end = text.size();
    for (;;) {
        const std::size_t start = end >= 32 ? end - 32 : 0;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + start));
        // A byte above 127 looks up nothing in the low table.
        const __m256i shared = _mm256_and_si256(_mm256_shuffle_epi8(low, v),
                                                _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
        std::uint32_t mask = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(shared, _mm256_setzero_si256())));
        if (end - start < 32)
            mask &= (std::uint32_t{1} << (end - start)) - 1;  // only the bytes not searched yet
        if (mask != 0)
            return start + afterHighestBit(mask);
        if (start == 0)
            return 0;
        end = start;
    }
}
// Up to 32 bytes at a time: each stretch goes out in one expanding move that leaves the escaping
// backslashes' places free, and one blend that fills them; no branch on how many escapes it holds.
__attribute__((target("avx512bw,avx512vbmi2,bmi,bmi2,popcnt"))) char* copyEscapedVbmi2(char* out, std::string_view text)
{
    const __m512i backslashes = _mm512_set1_epi8('\\');
    const __m512i open = _mm512_set1_epi8('(');
    const __m512i close = _mm512_set1_epi8(')');
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from < end) {
        const auto size = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - from, 32));
        const std::uint64_t bytes = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(size));
        // A short last stretch reads only its own bytes; the bytes after them are zeros.
        const __m512i v = _mm512_maskz_loadu_epi8(bytes, from);
        const std::uint64_t escapes = _mm512_cmpeq_epi8_mask(v, backslashes) | _mm512_cmpeq_epi8_mask(v, open)
                                      | _mm512_cmpeq_epi8_mask(v, close);
        // Two bit places for each byte, its backslash's and its own: the even places of the escaped
        // bytes and every odd place, packed together, are the output's places, a backslash's set.
        const std::uint64_t pairs = _pdep_u64(escapes, 0x5555555555555555);
        const std::uint64_t slashes = _pext_u64(pairs, pairs | 0xAAAAAAAAAAAAAAAA);
        const auto written = static_cast<unsigned>(size) + static_cast<unsigned>(std::popcount(escapes));
        const std::uint64_t all = _bzhi_u64(~std::uint64_t{0}, written);
        const __m512i spread = _mm512_maskz_expand_epi8(all & ~slashes, v);
        _mm512_mask_storeu_epi8(out, all, _mm512_mask_blend_epi8(slashes, spread, backslashes));
        out += written;
        from += size;
    }
    return out;
}

// A line of up to 128 bytes in two masked moves, a longer one in 64-byte moves before them: no branch
// on its length below 128 bytes, where ordinary lines are.
__attribute__((target("avx512bw,bmi2"))) char* copyLineAvx512(char* out, const char* in, std::size_t size)
{
    std::size_t at = 0;
    for (; size - at > 128; at += 64)
        _mm512_storeu_si512(out + at, _mm512_loadu_si512(in + at));
    // bzhi keeps every bit for a count of 64 to 128; a mask of no bits touches no memory.
    const std::size_t rest = size - at;
    const std::uint64_t first = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(rest));
    const std::uint64_t second = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(rest > 64 ? rest - 64 : 0));
    _mm512_mask_storeu_epi8(out + at, first, _mm512_maskz_loadu_epi8(first, in + at));
    _mm512_mask_storeu_epi8(out + at + 64, second, _mm512_maskz_loadu_epi8(second, in + at + 64));
    return out + size;
}

char* copyLineSse2(char* out, const char* in, std::size_t size) { return copyLine(out, in, size); }
#endif

char* copyEscapedPortable(char* out, std::string_view text)
{
    for (const char c : text) {
        if (isEscaped(c))
            *out++ = '\\';
        *out++ = c;
    }
    return out;
}

EscapedCopier escapedCopier(ScanWidth width)
{
    switch (width) {
    case ScanWidth::Portable: return copyEscapedPortable;
#ifdef BREVUND_X86
    case ScanWidth::Sse2:
    case ScanWidth::Avx2: return lineScanner(width) != nullptr ? copyEscapedSse2 : nullptr;
    case ScanWidth::Avx512:
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2")
                       && __builtin_cpu_supports("bmi2")
                   ? copyEscapedVbmi2
                   : nullptr;
#else
    case ScanWidth::Sse2:
    case ScanWidth::Avx2:
    case ScanWidth::Avx512: break;
#endif
    }
    return nullptr;
}

LineCopier lineCopier(ScanWidth width)
{
    switch (width) {
#ifdef BREVUND_X86
    case ScanWidth::Avx512:
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2") ? copyLineAvx512 : nullptr;
    case ScanWidth::Sse2:
    case ScanWidth::Avx2: return lineScanner(width) != nullptr ? copyLineSse2 : nullptr;
#else
    case ScanWidth::Sse2:
    case ScanWidth::Avx2:
    case ScanWidth::Avx512: return nullptr;
#endif
    case ScanWidth::Portable: break;
    }
    return [](char* out, const char* in, std::size_t size) { return copyLine(out, in, size); };
}

namespace {
// The processor's features for the copiers chosen while the program starts, perhaps before the
// library's own start-up code has looked at them.
void lookAtProcessor()
{
#ifdef BREVUND_X86
    __builtin_cpu_init();
#endif
}
}  // namespace

const LineCopier widestLineCopier = [] {
    lookAtProcessor();
    const LineCopier wide = lineCopier(ScanWidth::Avx512);
    return wide != nullptr ? wide : lineCopier(ScanWidth::Portable);
}();

namespace {
// Chosen once: every escaped line goes through it.
const EscapedCopier widestCopier = [] {
    lookAtProcessor();
    for (const ScanWidth width : {ScanWidth::Avx512, ScanWidth::Avx2, ScanWidth::Sse2})
        if (const EscapedCopier copier = escapedCopier(width))
            return copier;
    return escapedCopier(ScanWidth::Portable);
}();
}  // namespace

char* copyEscaped(char* out, std::string_view text) { return widestCopier(out, text); }

BreakFinder breakFinder(ScanWidth width)
{
    switch (width) {
    case ScanWidth::Portable: return afterRightmostBreakPortable;
#ifdef BREVUND_X86
    case ScanWidth::Sse2: return afterRightmostBreakSse2;
    case ScanWidth::Avx2: return __builtin_cpu_supports("avx2") ? afterRightmostBreakAvx2 : nullptr;
    case ScanWidth::Avx512: return __builtin_cpu_supports("avx512bw") ? afterRightmostBreakAvx2 : nullptr;
#else
    case ScanWidth::Sse2:
    case ScanWidth::Avx2:
    case ScanWidth::Avx512: break;
#endif
    }
    return nullptr;
}

std::size_t afterRightmostBreak(std::string_view text)
{
    static const BreakFinder widest = breakFinder(widestScanWidth());
    return widest(text);
}

LineScanner lineScanner(ScanWidth width)
{
    switch (width) {
    case ScanWidth::Portable: return scanPortable;
#ifdef BREVUND_X86
    case ScanWidth::Sse2: return scanSse2;
    case ScanWidth::Avx2: return __builtin_cpu_supports("avx2") ? scanAvx2 : nullptr;
    case ScanWidth::Avx512: return __builtin_cpu_supports("avx512bw") ? scanAvx512 : nullptr;
#else
    case ScanWidth::Sse2:
    case ScanWidth::Avx2:
    case ScanWidth::Avx512: break;
#endif
    }
    return nullptr;
}

ChunkMasker chunkMasker(ScanWidth width)
{
    switch (width) {
    case ScanWidth::Portable: return masksPortable;
#ifdef BREVUND_X86
    case ScanWidth::Avx512: return __builtin_cpu_supports("avx512bw") ? masksAvx512 : nullptr;
#else
    case ScanWidth::Avx512: break;
#endif
    case ScanWidth::Sse2:
    case ScanWidth::Avx2: break;  // masks of 64 bytes from two or four vectors cost more than they save
    }
    return nullptr;
}

ScanWidth widestScanWidth()
{
    for (const ScanWidth width : {ScanWidth::Avx512, ScanWidth::Avx2, ScanWidth::Sse2})
        if (lineScanner(width) != nullptr)
            return width;
    return ScanWidth::Portable;
}

LineScanner stretchScanner()
{
#ifdef BREVUND_X86
    static const LineScanner scanner = __builtin_cpu_supports("avx2") ? scanStretchAvx2 : lineScanner();
    return scanner;
#else
    return lineScanner();
#endif
}

LineScanner lineScanner()
{
    static const LineScanner widest = lineScanner(widestScanWidth());
    return widest;
}

LineTraits traitsOf(std::string_view line)
{
    LineTraits traits;
    // A carriage return inside a line is an ordinary byte here: scan on past each one.
    const LineScanner scan = lineScanner();
    std::size_t at = 0;
    while (at < line.size())
        at += scan(line.substr(at), traits) + 1;
    return traits;
}

}  // namespace brevund
