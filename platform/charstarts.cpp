#include "platform/charstarts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__x86_64__) || defined(_M_X64)
#define BREVUND_X86 1
#include <immintrin.h>
#endif

namespace brevund {

namespace {

constexpr std::size_t blockSize = 64;
constexpr std::uint64_t evenBits = 0x5555555555555555ULL;
constexpr std::uint64_t oddBits = ~evenBits;

bool inRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

std::uint64_t firstBits(std::size_t n) { return n >= blockSize ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The bits set in each byte of x, without the library call that std::popcount becomes where the
// processor's instruction for it is not in the baseline.
std::uint64_t bitsInBytes(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}

std::size_t countBits(std::uint64_t x) { return static_cast<std::size_t>((bitsInBytes(x) * 0x0101010101010101ULL) >> 56); }

#ifdef BREVUND_X86
__attribute__((target("popcnt"))) std::size_t countBitsPopcnt(std::uint64_t x)
{
    return static_cast<std::size_t>(__builtin_popcountll(x));
}
#endif

// The bits set in x, by the processor's own instruction where it has one.
struct BitCounter {
#ifdef BREVUND_X86
    bool popcnt = __builtin_cpu_supports("popcnt");
    std::size_t operator()(std::uint64_t x) const { return popcnt ? countBitsPopcnt(x) : countBits(x); }
#else
    std::size_t operator()(std::uint64_t x) const { return countBits(x); }
#endif
};

// Where the set bit k (counted from 0) of each byte value lies, for k up to the bits it has.
constexpr std::array<std::array<std::uint8_t, 8>, 256> bitPlaces = [] {
    std::array<std::array<std::uint8_t, 8>, 256> places{};
    for (std::size_t value = 0; value < 256; ++value)
        for (std::size_t bit = 0, k = 0; bit < 8; ++bit)
            if ((value >> bit) & 1)
                places[value][k++] = static_cast<std::uint8_t>(bit);
    return places;
}();

}  // namespace

std::size_t selectBit(std::uint64_t x, std::size_t k)
{
    const std::uint64_t counts = bitsInBytes(x);
    const std::uint64_t running = counts * 0x0101010101010101ULL;  // byte i: the bits of bytes 0 to i
    // The first byte whose running count passes k: the high bit of each byte says running > k.
    const std::uint64_t past = ((running | 0x8080808080808080ULL) - 0x0101010101010101ULL * (k + 1)) & 0x8080808080808080ULL;
    const auto byte = static_cast<std::size_t>(std::countr_zero(past)) / 8;
    const std::size_t skip = k - (byte == 0 ? 0 : static_cast<std::size_t>((running >> (8 * byte - 8)) & 0xFF));
    return 8 * byte + bitPlaces[(x >> (8 * byte)) & 0xFF][skip];
}

namespace {

#ifdef BREVUND_X86
__attribute__((target("bmi2"))) std::size_t selectBitDeposit(std::uint64_t x, std::size_t k)
{
    return static_cast<std::size_t>(std::countr_zero(_pdep_u64(std::uint64_t{1} << k, x)));
}
#endif

// selectBit by the processor's bit deposit where it is fast: on every processor with AVX-512. Some
// earlier ones with BMI2 run it in microcode, hundreds of cycles.
struct BitSelector {
#ifdef BREVUND_X86
    bool deposit = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("bmi2");
    std::size_t operator()(std::uint64_t x, std::size_t k) const { return deposit ? selectBitDeposit(x, k) : selectBit(x, k); }
#else
    std::size_t operator()(std::uint64_t x, std::size_t k) const { return selectBit(x, k); }
#endif
};

// No byte of the 64 above 127: each a character. Eight bytes at a time, cheaper than the classing.
bool isAscii(const char* block)
{
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < blockSize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, block + i, sizeof word);
        any |= word;
    }
    return (any & 0x8080808080808080ULL) == 0;
}

// The bytes of a block that begin characters, among its first end; end 0 where the block has to be
// walked one character at a time.
struct BlockStarts {
    std::uint64_t starts = 0;
    std::size_t end = 0;
};

// The walk over text, block by block: blockStarts(64 bytes, how many of them to drop from the start,
// the bytes in the block, whether text ends with it) finds the starts in a block, and exactLength
// measures one character where it cannot.
template <class Starts, class Length>
std::size_t walkBlocks(std::string_view text, std::span<std::size_t> marks, Starts blockStarts, Length exactLength)
{
    const std::size_t size = text.size();
    const std::size_t lastMark = marks.empty() ? 0 : marks.back();
    std::size_t at = 0;
    std::size_t walked = 0;
    std::size_t next = 0;  // the first mark not reached
    const auto reach = [&] {
        for (; next < marks.size() && marks[next] == walked; ++next)
            marks[next] = at;
    };
    reach();
    char padded[blockSize];
    bool singleBytes = true;
    static const BitCounter counter;
    static const BitSelector select;
    while (at < size && next < marks.size()) {
        const std::size_t inBlock = std::min(blockSize, size - at);
        const char* block = text.data() + at;
        std::size_t drop = 0;
        if (inBlock < blockSize && size >= blockSize) {
            // The last 64 bytes of text, the bytes walked already dropped.
            block = text.data() + size - blockSize;
            drop = blockSize - inBlock;
        } else if (inBlock < blockSize) {
            // The bytes past the end of text read as zeros.
            std::memset(padded, 0, sizeof padded);
            std::memcpy(padded, block, inBlock);
            block = padded;
        }
        // After a block of one-byte characters, the next is likely ASCII too.
        const BlockStarts found = inBlock == blockSize && singleBytes && isAscii(block)
                                      ? BlockStarts{~std::uint64_t{0}, blockSize}
                                      : blockStarts(block, drop, inBlock, at + inBlock == size);
        singleBytes = found.starts == ~std::uint64_t{0};
        if (found.end != 0) {
            const std::size_t count = counter(found.starts);
            for (; next < marks.size() && marks[next] < walked + count; ++next)
                marks[next] = at + select(found.starts, marks[next] - walked);
            walked += count;
            at += found.end;
            reach();
            continue;
        }
        for (const std::size_t stop = at + inBlock; at < stop && next < marks.size(); reach()) {
            at += exactLength(text.substr(at));
            ++walked;
        }
    }
    if (next == marks.size())
        return marks.empty() ? walked : lastMark;  // a block may have taken characters past the last mark
    for (; next < marks.size(); ++next)
        marks[next] = std::string_view::npos;
    return walked;
}

// The classes of the sets asked for, at the width given.
template <unsigned sets>
ByteClasses classBytesOf(const char* block, ClassWidth width);

// UTF-8: a block, or the stretch at its start, is plainly well formed where every high byte is a
// continuation byte or the lead of a two- or three-byte character without restrictions on its second
// byte, and the continuation bytes are exactly those the leads call for. A character cut by the end
// of a block that text goes on after is left for the next block.
BlockStarts utf8BlockStarts(const char* block, ClassWidth width, std::size_t drop, std::size_t size, bool last)
{
    ByteClasses classes = classBytesOf<ByteClasses::Utf8>(block, width);
    if (drop != 0)
        classes.drop(drop);
    if (classes.high == 0)
        return {firstBits(size), size};
    if ((classes.high & ~(classes.continuation | classes.lead2 | classes.lead3)) != 0)
        return {};
    std::size_t end = size;
    if (!last && ((classes.lead2 >> 63) | (classes.lead3 >> 62)) != 0)
        end = (classes.lead3 >> 62) & 1 ? blockSize - 2 : blockSize - 1;
    const std::uint64_t inside = firstBits(end);
    const std::uint64_t lead2 = classes.lead2 & inside;
    const std::uint64_t lead3 = classes.lead3 & inside;
    if (((lead2 >> 63) | (lead3 >> 62)) != 0)
        return {};  // a sequence cut off by the end of text: each of its bytes is a character
    const std::uint64_t called = (lead2 << 1) | (lead3 << 1) | (lead3 << 2);
    if (called != (classes.continuation & inside))
        return {};
    return {~classes.continuation & inside, end};
}

// The high bytes inside a stretch of code page 936, in runs that pair up from their starts: the bytes
// that trail a lead within a run, and the byte after each run of odd length (its last byte's trail
// where that byte may be one).
struct PairedRuns {
    std::uint64_t trails = 0;
    std::uint64_t afterOdd = 0;
};
[[gnu::always_inline]] inline PairedRuns pairRuns(std::uint64_t runs, std::uint64_t inside)
{
    const std::uint64_t runStarts = runs & ~(runs << 1);
    // Adding a run's start bit clears the run and sets the bit after it.
    const std::uint64_t evenStartRuns = runs + (runStarts & evenBits);
    const std::uint64_t oddStartRuns = runs + (runStarts & oddBits);
    const std::uint64_t fromEven = runs & ~evenStartRuns;  // the bytes of runs that start at even bits
    const std::uint64_t leads = (fromEven & evenBits) | (runs & ~fromEven & oddBits);
    // The byte after each run of odd length: a run from an even bit ends at an odd one, and back.
    return {runs & ~leads, ((evenStartRuns & ~runs & oddBits) | (oddStartRuns & ~runs & evenBits)) & inside};
}

// Escaped text: a trail byte 5C (a bit of trail5C) followed by its escaping backslash brings it along;
// before an escaped parenthesis the lead byte stands alone. Rare: looked at one by one. block holds
// size bytes; nothing follows the last.
[[gnu::always_inline]] inline std::uint64_t escapedTrails(std::uint64_t trails, std::uint64_t trail5C, const char* block,
                                                         std::size_t size)
{
    for (std::uint64_t rest = trail5C; rest != 0; rest &= rest - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(rest));
        const char next = at + 1 < size ? block[at + 1] : '\0';
        if (next == '\\')
            trails |= std::uint64_t{1} << (at + 1);
        else if (next == '(' || next == ')')
            trails &= ~(std::uint64_t{1} << at);
    }
    return trails;
}

// Code page 936: high bytes come in runs that begin at character starts, and pair up from the start
// of each run (every high byte but 80 and FF is a lead byte, every one but FF a trail byte). The last
// byte of a run of odd length takes the byte after it as its trail where that byte lies in 40 to 7E,
// and in escaped text a trail byte 5C brings its escaping backslash, while before an escaped
// parenthesis the lead byte stands alone. Four-byte characters and the bytes 80 and FF go the exact way.
// sets: Gbk, with Backslash for escaped text and Digit for GB18030's four-byte characters.
template <unsigned sets>
BlockStarts gbkBlockStarts(const char* block, ClassWidth width, std::size_t drop, std::size_t size, bool last)
{
    constexpr bool escaped = (sets & ByteClasses::Backslash) != 0;
    constexpr bool fourByte = (sets & ByteClasses::Digit) != 0;
    ByteClasses classes = classBytesOf<sets>(block, width);
    if (drop != 0)
        classes.drop(drop);
    if (classes.high == 0)
        return {firstBits(size), size};
    if ((classes.high & ~classes.leadByte) != 0)  // 80 or FF
        return {};
    std::size_t end = size;
    if (!last && (classes.high >> 63) != 0) {
        if (classes.high == ~std::uint64_t{0})
            return {evenBits, blockSize};  // a run through the whole block: 32 pairs
        end = blockSize - static_cast<std::size_t>(std::countl_one(classes.high));  // the last run waits
    }
    const std::uint64_t inside = firstBits(end);
    const auto [runTrails, afterOdd] = pairRuns(classes.high & inside, inside);
    if (fourByte && (afterOdd & classes.digit) != 0)
        return {};
    std::uint64_t trails = runTrails | (afterOdd & classes.asciiTrail);
    if (escaped) {
        const std::uint64_t trail5C = afterOdd & classes.backslash;
        if (!last && (trail5C >> 63) != 0)
            return {};  // what follows it lies in the next block
        trails = escapedTrails(trails, trail5C, block + drop, size);
    }
    return {inside & ~trails, end};
}

}  // namespace

std::size_t utf8CharLength(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t length = 0;
    if (inRange(p[0], 0xC2, 0xDF))
        length = 2;
    else if (inRange(p[0], 0xE0, 0xEF))
        length = 3;
    else if (inRange(p[0], 0xF0, 0xF4))
        length = 4;
    else
        return 1;
    if (size < length)
        return 1;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    if (p[0] == 0xE0) lo = 0xA0;
    if (p[0] == 0xED) hi = 0x9F;
    if (p[0] == 0xF0) lo = 0x90;
    if (p[0] == 0xF4) hi = 0x8F;
    if (!inRange(p[1], lo, hi))
        return 1;
    for (std::size_t i = 2; i < length; ++i)
        if (!inRange(p[i], 0x80, 0xBF))
            return 1;
    return length;
}

std::size_t gbkCharLength(std::string_view text, bool fourByte, bool escaped)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (!inRange(p[0], 0x81, 0xFE) || size < 2)
        return 1;
    if (inRange(p[1], 0x40, 0xFE) && p[1] != 0x7F) {
        if (escaped && p[1] == '\\' && size > 2) {
            if (p[2] == '\\')
                return 3;  // the trail byte and its escape
            if (p[2] == '(' || p[2] == ')')
                return 1;  // the backslash escapes the parenthesis
        }
        return 2;
    }
    if (fourByte && inRange(p[1], 0x30, 0x39) && size >= 4 && inRange(p[2], 0x81, 0xFE) && inRange(p[3], 0x30, 0x39))
        return 4;
    return 1;
}

#ifdef BREVUND_X86
namespace {

// Bit i set where byte i lies in lo to hi: a subtraction moves the range to the bottom of the signed
// bytes, where one signed comparison tests it.
inline std::uint64_t inRangeMask(__m128i bytes, unsigned char lo, unsigned char hi)
{
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(lo + 0x80)));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo + 1 - 0x80)))));
}
inline std::uint64_t equalMask(__m128i bytes, unsigned char c)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(c)))));
}
inline __m128i load16(const char* block, std::size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i)); }

__attribute__((target("avx2"))) inline std::uint64_t inRangeMask(__m256i bytes, unsigned char lo, unsigned char hi)
{
    const __m256i shifted = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(lo + 0x80)));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(hi - lo + 1 - 0x80)), shifted)));
}
__attribute__((target("avx2"))) inline std::uint64_t equalMask(__m256i bytes, unsigned char c)
{
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(c)))));
}
// Bit i set where byte i is "(" or ")", which differ in the last bit only.
__attribute__((target("avx2"))) inline std::uint64_t parenthesisMask(__m256i bytes)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_andnot_si256(_mm256_set1_epi8(1), bytes), _mm256_set1_epi8('('))));
}
__attribute__((target("avx2"))) inline __m256i load32(const char* block, std::size_t i)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i));
}

// The classing of one vector of bytes at bit i, written out for each width: a function that is not
// compiled for AVX2 may not take in the AVX2 comparisons.
#define BREVUND_ADD_CLASSES(classes, bytes, i, sets)                                                 \
    do {                                                                                            \
        if ((sets) & ByteClasses::Utf8) {                                                           \
            (classes).continuation |= inRangeMask(bytes, 0x80, 0xBF) << (i);                        \
            (classes).lead2 |= inRangeMask(bytes, 0xC2, 0xDF) << (i);                               \
            (classes).lead3 |= (inRangeMask(bytes, 0xE1, 0xEF) & ~equalMask(bytes, 0xED)) << (i);  \
        }                                                                                           \
        if ((sets) & ByteClasses::Gbk) {                                                            \
            (classes).leadByte |= inRangeMask(bytes, 0x81, 0xFE) << (i);                            \
            (classes).asciiTrail |= inRangeMask(bytes, 0x40, 0x7E) << (i);                          \
        }                                                                                           \
        if ((sets) & ByteClasses::Backslash)                                                        \
            (classes).backslash |= equalMask(bytes, '\\') << (i);                                   \
        if ((sets) & ByteClasses::Digit)                                                            \
            (classes).digit |= inRangeMask(bytes, 0x30, 0x39) << (i);                               \
    } while (false)

template <unsigned sets>
ByteClasses classBytesSse2(const char* block)
{
    ByteClasses classes;
    for (std::size_t i = 0; i < blockSize; i += 16)
        classes.high |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(load16(block, i)))} << i;
    for (std::size_t i = 0; classes.high != 0 && i < blockSize; i += 16) {
        const __m128i bytes = load16(block, i);
        BREVUND_ADD_CLASSES(classes, bytes, i, sets);
    }
    return classes;
}

template <unsigned sets>
__attribute__((target("avx2"))) ByteClasses classBytesAvx2(const char* block)
{
    ByteClasses classes;
    const __m256i low = load32(block, 0);
    const __m256i high = load32(block, 32);
    classes.high = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))}
                   | std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
    if (classes.high == 0)
        return classes;
    BREVUND_ADD_CLASSES(classes, low, 0, sets);
    BREVUND_ADD_CLASSES(classes, high, 32, sets);
    return classes;
}

// The character starts of 64 bytes of UTF-8 at once, for a block wholly inside the text, on the same
// terms as utf8BlockStarts: the classes only as far as they are needed, straight from two vectors.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) BlockStarts utf8StretchStartsAvx2(const char* block)
{
    const __m256i low = load32(block, 0);
    const __m256i upper = load32(block, 32);
    const auto both = [](std::uint64_t first, std::uint64_t second) { return first | second << 32; };
    const std::uint64_t high = both(static_cast<std::uint32_t>(_mm256_movemask_epi8(low)),
                                    static_cast<std::uint32_t>(_mm256_movemask_epi8(upper)));
    if (high == 0)
        return {~std::uint64_t{0}, blockSize};
    const std::uint64_t continuation = both(inRangeMask(low, 0x80, 0xBF), inRangeMask(upper, 0x80, 0xBF));
    const std::uint64_t lead2 = both(inRangeMask(low, 0xC2, 0xDF), inRangeMask(upper, 0xC2, 0xDF));
    const std::uint64_t lead3 = both(inRangeMask(low, 0xE1, 0xEF) & ~equalMask(low, 0xED),
                                     inRangeMask(upper, 0xE1, 0xEF) & ~equalMask(upper, 0xED));
    if ((high & ~(continuation | lead2 | lead3)) != 0)
        return {};
    // A character cut by the end of the block waits for the next, which begins at its lead.
    std::size_t end = blockSize;
    if (((lead2 >> 63) | (lead3 >> 62)) != 0)
        end = (lead3 >> 62) & 1 ? blockSize - 2 : blockSize - 1;
    // The leads inside call for continuation bytes inside: one that calls for a byte past the end is cut short.
    const std::uint64_t inside = firstBits(end);
    const std::uint64_t called = ((lead2 & inside) << 1) | ((lead3 & inside) << 1) | ((lead3 & inside) << 2);
    if (called != (continuation & inside))
        return {};
    return {~continuation & inside, end};
}

// The same for code page 936, on the terms of gbkBlockStarts for a block that the text goes on after.
template <bool fourByte, bool escaped>
[[gnu::always_inline]] inline __attribute__((target("avx2"))) BlockStarts gbkStretchStartsAvx2(const char* block)
{
    const __m256i low = load32(block, 0);
    const __m256i upper = load32(block, 32);
    const auto both = [](std::uint64_t first, std::uint64_t second) { return first | second << 32; };
    const std::uint64_t high = both(static_cast<std::uint32_t>(_mm256_movemask_epi8(low)),
                                    static_cast<std::uint32_t>(_mm256_movemask_epi8(upper)));
    if (high == 0)
        return {~std::uint64_t{0}, blockSize};
    if ((high & ~both(inRangeMask(low, 0x81, 0xFE), inRangeMask(upper, 0x81, 0xFE))) != 0)
        return {};  // 80 or FF
    if (high == ~std::uint64_t{0})
        return {evenBits, blockSize};  // a run through the whole block: 32 pairs
    // The last run waits for the next block, which begins at its start.
    std::size_t end = blockSize - static_cast<std::size_t>(std::countl_one(high));
    std::uint64_t inside = firstBits(end);
    const auto [runTrails, afterOdd] = pairRuns(high & inside, inside);
    if (fourByte && (afterOdd & both(inRangeMask(low, 0x30, 0x39), inRangeMask(upper, 0x30, 0x39))) != 0)
        return {};
    std::uint64_t trails = runTrails | (afterOdd & both(inRangeMask(low, 0x40, 0x7E), inRangeMask(upper, 0x40, 0x7E)));
    if (escaped) {
        const std::uint64_t backslashes = both(equalMask(low, '\\'), equalMask(upper, '\\'));
        std::uint64_t trail5C = afterOdd & backslashes;
        if ((trail5C >> 63) != 0) {
            // What follows it lies in the next block: its lead, which ends a run, waits with it.
            end = blockSize - 2;
            inside = firstBits(end);
            trail5C &= inside;
        }
        // The rule of escapedTrails for all of them at once, by the byte after each.
        const std::uint64_t parentheses = both(parenthesisMask(low), parenthesisMask(upper));
        trails |= (trail5C & (backslashes >> 1)) << 1;
        trails &= ~(trail5C & (parentheses >> 1));
    }
    return {inside & ~trails, end};
}

// The characters of all of text: whole blocks through stretchStarts, the rest and what it cannot take
// one character at a time by exactLength.
template <BlockStarts (*stretchStarts)(const char*), std::size_t (*exactLength)(std::string_view)>
__attribute__((target("avx2,popcnt"))) std::size_t countAvx2(std::string_view text)
{
    const std::size_t size = text.size();
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at + blockSize <= size) {
        const BlockStarts found = stretchStarts(text.data() + at);
        if (found.end != 0) {
            chars += static_cast<std::size_t>(__builtin_popcountll(found.starts));
            at += found.end;
            continue;
        }
        for (const std::size_t stop = at + blockSize; at < stop; ++chars)
            at += exactLength(text.substr(at));
    }
    for (; at < size; ++chars)
        at += exactLength(text.substr(at));
    return chars;
}

template <bool fourByte, bool escaped>
std::size_t gbkLengthOf(std::string_view text) { return gbkCharLength(text, fourByte, escaped); }

// The walks' whole blocks: what a stretch leaves (a character cut by its end) the walk takes next.
__attribute__((target("avx2"))) BlockStarts utf8WholeBlockAvx2(const char* block) { return utf8StretchStartsAvx2(block); }
template <bool fourByte, bool escaped>
__attribute__((target("avx2"))) BlockStarts gbkWholeBlockAvx2(const char* block)
{
    return gbkStretchStartsAvx2<fourByte, escaped>(block);
}

}  // namespace
#endif

bool hasClassWidth(ClassWidth width)
{
    switch (width) {
    case ClassWidth::Portable: return true;
#ifdef BREVUND_X86
    case ClassWidth::Sse2: return true;
    case ClassWidth::Avx2: return __builtin_cpu_supports("avx2");
#else
    case ClassWidth::Sse2:
    case ClassWidth::Avx2: break;
#endif
    }
    return false;
}

ClassWidth widestClassWidth()
{
    static const ClassWidth widest = [] {
        for (const ClassWidth width : {ClassWidth::Avx2, ClassWidth::Sse2})
            if (hasClassWidth(width))
                return width;
        return ClassWidth::Portable;
    }();
    return widest;
}

namespace {

ByteClasses classBytesPortable(const char* block, unsigned sets)
{
    ByteClasses classes;
    for (std::size_t i = 0; i < blockSize; ++i) {
        const auto c = static_cast<unsigned char>(block[i]);
        const std::uint64_t bit = std::uint64_t{1} << i;
        const auto set = [&](std::uint64_t& mask, unsigned which, bool in) { mask |= (sets & which) && in ? bit : 0; };
        classes.high |= c >= 0x80 ? bit : 0;
        set(classes.continuation, ByteClasses::Utf8, inRange(c, 0x80, 0xBF));
        set(classes.lead2, ByteClasses::Utf8, inRange(c, 0xC2, 0xDF));
        set(classes.lead3, ByteClasses::Utf8, inRange(c, 0xE1, 0xEF) && c != 0xED);
        set(classes.leadByte, ByteClasses::Gbk, inRange(c, 0x81, 0xFE));
        set(classes.asciiTrail, ByteClasses::Gbk, inRange(c, 0x40, 0x7E));
        set(classes.backslash, ByteClasses::Backslash, c == '\\');
        set(classes.digit, ByteClasses::Digit, inRange(c, 0x30, 0x39));
    }
    return classes.high == 0 ? ByteClasses{} : classes;
}

template <unsigned sets>
ByteClasses classBytesOf(const char* block, ClassWidth width)
{
#ifdef BREVUND_X86
    if (width == ClassWidth::Avx2)
        return classBytesAvx2<sets>(block);
    if (width == ClassWidth::Sse2)
        return classBytesSse2<sets>(block);
#endif
    return classBytesPortable(block, sets);
}

template <std::size_t... sets>
constexpr auto classings(std::index_sequence<sets...>)
{
    return std::array{&classBytesOf<static_cast<unsigned>(sets)>...};
}

}  // namespace

ByteClasses classBytes(const char* block, ClassWidth width, unsigned sets)
{
    static constexpr auto each = classings(std::make_index_sequence<16>{});
    return each[sets % each.size()](block, width);
}

std::size_t walkUtf8(std::string_view text, std::span<std::size_t> marks)
{
    const ClassWidth width = widestClassWidth();
    return walkBlocks(
        text, marks,
        [width](const char* block, std::size_t drop, std::size_t size, bool last) {
#ifdef BREVUND_X86
            // A whole block: what the stretch leaves (a character cut by its end) the walk takes next.
            if (width == ClassWidth::Avx2 && size == blockSize)
                return utf8WholeBlockAvx2(block);
#endif
            return utf8BlockStarts(block, width, drop, size, last);
        },
        utf8CharLength);
}

namespace {

template <unsigned sets>
std::size_t walkGbkWith(std::string_view text, std::span<std::size_t> marks)
{
    return walkBlocks(
        text, marks,
        [width = widestClassWidth()](const char* block, std::size_t drop, std::size_t size, bool last) {
#ifdef BREVUND_X86
            // A whole block: the last run, left to the next block, the walk takes next.
            if (width == ClassWidth::Avx2 && size == blockSize)
                return gbkWholeBlockAvx2<(sets & ByteClasses::Digit) != 0, (sets & ByteClasses::Backslash) != 0>(block);
#endif
            return gbkBlockStarts<sets>(block, width, drop, size, last);
        },
        [](std::string_view rest) {
            return gbkCharLength(rest, (sets & ByteClasses::Digit) != 0, (sets & ByteClasses::Backslash) != 0);
        });
}

}  // namespace

std::size_t countUtf8(std::string_view text)
{
#ifdef BREVUND_X86
    if (widestClassWidth() == ClassWidth::Avx2)
        return countAvx2<utf8StretchStartsAvx2, utf8CharLength>(text);
#endif
    std::size_t all = text.size();  // never more characters than bytes
    return walkUtf8(text, std::span(&all, 1));
}

std::size_t countGbk(std::string_view text, bool fourByte, bool escaped)
{
#ifdef BREVUND_X86
    if (widestClassWidth() == ClassWidth::Avx2) {
        if (escaped)
            return fourByte ? countAvx2<gbkStretchStartsAvx2<true, true>, gbkLengthOf<true, true>>(text)
                            : countAvx2<gbkStretchStartsAvx2<false, true>, gbkLengthOf<false, true>>(text);
        return fourByte ? countAvx2<gbkStretchStartsAvx2<true, false>, gbkLengthOf<true, false>>(text)
                        : countAvx2<gbkStretchStartsAvx2<false, false>, gbkLengthOf<false, false>>(text);
    }
#endif
    std::size_t all = text.size();
    return walkGbk(text, std::span(&all, 1), fourByte, escaped);
}

std::size_t walkGbk(std::string_view text, std::span<std::size_t> marks, bool fourByte, bool escaped)
{
    // The classes spelled out: clang 14 crashes on a using-enum declaration here.
    constexpr unsigned gbk = ByteClasses::Gbk, backslash = ByteClasses::Backslash, digit = ByteClasses::Digit;
    if (escaped)
        return fourByte ? walkGbkWith<gbk | backslash | digit>(text, marks) : walkGbkWith<gbk | backslash>(text, marks);
    return fourByte ? walkGbkWith<gbk | digit>(text, marks) : walkGbkWith<gbk>(text, marks);
}

}  // namespace brevund
