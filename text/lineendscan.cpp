#include "text/lineendscan.h"

#include <array>
#include <cstdint>

#include "text/cp1252tables.h"

#ifdef BREVUND_SCAN_SSE2
#include <immintrin.h>
#endif

namespace brevund {

namespace {

// Per row of sixteen bytes, 80 to 8F and 90 to 9F: FF where the byte's character takes three bytes in
// UTF-8, the sixteen repeated four times for the lanes of a 64-byte shuffle.
constexpr std::array<std::array<unsigned char, 64>, 2> threeByteRows = [] {
    std::array<std::array<unsigned char, 64>, 2> rows{};
    for (std::size_t i = 0; i < 32; ++i)
        for (std::size_t lane = 0; lane < 4; ++lane)
            rows[i / 16][lane * 16 + i % 16] = cp1252tables::high[i] >= 0x800 ? 0xFF : 0;
    return rows;
}();

// One vector block of bytes as bit masks, a bit a byte.
struct BlockMasks {
    std::uint32_t escapes, ends, formfeeds, high, tabs, trailing;
};

// Adds the findings of the bytes before the block's first line end; returns that line end's offset
// in the block, or size when it has none.
inline std::size_t addBlock(LineFindings& findings, const BlockMasks& block, std::size_t size)
{
    // The bits below the lowest set bit of ends, or all bits when ends has none.
    const std::uint32_t before = block.ends == 0 ? ~0U : (block.ends & (0 - block.ends)) - 1;
    findings.traits.escapes += static_cast<std::size_t>(std::popcount(block.escapes & before));
    findings.traits.formfeed |= (block.formfeeds & before) != 0;
    findings.traits.highbytes |= (block.high & before) != 0;
    findings.tabs |= (block.tabs & before) != 0;
    findings.trailing += static_cast<std::size_t>(std::popcount(block.trailing & before));
    return block.ends == 0 ? size : static_cast<std::size_t>(std::countr_zero(block.ends));
}

#ifdef BREVUND_SCAN_SSE2

inline std::uint32_t mask16(__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

std::size_t scanSse2(std::string_view text, LineFindings& findings)
{
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // "(" and ")" differ in the last bit only.
        const std::uint32_t escapes = mask16(_mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(1), v), _mm_set1_epi8('('))));
        // Tab, LF, form feed, CR and every byte above 127 are below 14 as signed bytes: one test finds them all.
        if (mask16(_mm_cmplt_epi8(v, _mm_set1_epi8(14))) == 0) {
            findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes));
            continue;
        }
        const std::size_t end = addBlock(
            findings,
            {escapes, mask16(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))),
             mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\f'))), mask16(v), mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
             mask16(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0))))},
            16);
        if (end < 16)
            return at + end;
    }
    return at + scanToLineEndPortable(text.substr(at), findings);
}

__attribute__((target("avx2"))) inline std::uint32_t mask32(__m256i v)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

// The same as scanSse2, thirty-two bytes at a time.
__attribute__((target("avx2"))) std::size_t scanAvx2(std::string_view text, LineFindings& findings)
{
    std::size_t at = 0;
    for (; at + 32 <= text.size(); at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
        const std::uint32_t escapes = mask32(_mm256_or_si256(
            _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\\')),
            _mm256_cmpeq_epi8(_mm256_andnot_si256(_mm256_set1_epi8(1), v), _mm256_set1_epi8('('))));
        if (mask32(_mm256_cmpgt_epi8(_mm256_set1_epi8(14), v)) == 0) {
            findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes));
            continue;
        }
        const std::size_t end = addBlock(
            findings,
            {escapes, mask32(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')))),
             mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\f'))), mask32(v), mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t'))),
             mask32(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xC0)), v))},
            32);
        if (end < 32)
            return at + end;
    }
    // The last bytes in sixteen-byte steps, then one at a time.
    return at + scanSse2(text.substr(at), findings);
}

#define BREVUND_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt")))

BREVUND_AVX512 inline std::uint64_t equal64(__m512i v, char byte)
{
    return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(byte));
}

// The same as scanAvx2, sixty-four bytes at a time, the masks straight from the compares; the last
// bytes through a masked load, which reads nothing past them.
BREVUND_AVX512 std::size_t scanAvx512(std::string_view text, LineFindings& findings)
{
    const char* const bytes = text.data();
    std::size_t at = 0;
    while (at < text.size()) {
        const bool whole = text.size() - at >= 64;
        const std::size_t n = whole ? 64 : text.size() - at;
        const std::uint64_t window = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
        const __m512i v = whole ? _mm512_loadu_si512(bytes + at) : _mm512_maskz_loadu_epi8(window, bytes + at);
        const std::uint64_t escapes = equal64(v, '\\') | equal64(v, '(') | equal64(v, ')');
        // Tab, LF, form feed, CR and every byte above 127 are below 14 as signed bytes. The bytes of a
        // masked load past the text are zeros, which fall outside the window.
        if ((_mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(14)) & window) == 0) {
            findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes & window));
            at += n;
            continue;
        }
        const std::uint64_t ends = (equal64(v, '\n') | equal64(v, '\r')) & window;
        // The bits below the lowest set bit of ends, or the window when ends has none.
        const std::uint64_t before = ends == 0 ? window : _blsmsk_u64(ends) >> 1;
        findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes & before));
        findings.traits.formfeed |= (equal64(v, '\f') & before) != 0;
        findings.traits.highbytes |= (_mm512_movepi8_mask(v) & before) != 0;
        findings.tabs |= (equal64(v, '\t') & before) != 0;
        const std::uint64_t trailing = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(0xC0)));
        findings.trailing += static_cast<std::size_t>(std::popcount(trailing & before));
        if (ends != 0)
            return at + static_cast<std::size_t>(std::countr_zero(ends));
        at += n;
    }
    return at;
}

// The masks of the raw UTF-8 (trailing: bytes 80 to BF) or of text converted to Windows-1252
// (trailing: the bytes 80 to 9F of characters of three UTF-8 bytes, found through two tables of
// sixteen indexed by the low half of the byte).
template <bool converted>
BREVUND_AVX512 void masksAvx512Of(const char* data, std::size_t count, LineEndMasks* masks)
{
    std::uint64_t crBefore = 0;  // a CR last in the chunk before
    const __m512i threeBytes80 = _mm512_loadu_si512(threeByteRows[0].data());
    const __m512i threeBytes90 = _mm512_loadu_si512(threeByteRows[1].data());
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
        const __m512i v = _mm512_loadu_si512(data + chunk * 64);
        const std::uint64_t crs = equal64(v, '\r');
        const std::uint64_t ends = (equal64(v, '\n') & ~(crs << 1 | crBefore)) | crs | equal64(v, '\t') | equal64(v, '\f');
        crBefore = crs >> 63;
        std::uint64_t trailing = 0;
        if constexpr (converted) {
            const __m512i low = _mm512_and_si512(v, _mm512_set1_epi8(0x0F));
            const __m512i row = _mm512_and_si512(v, _mm512_set1_epi8(static_cast<char>(0xF0)));
            trailing = (_mm512_test_epi8_mask(_mm512_shuffle_epi8(threeBytes80, low), _mm512_shuffle_epi8(threeBytes80, low))
                        & _mm512_cmpeq_epi8_mask(row, _mm512_set1_epi8(static_cast<char>(0x80))))
                       | (_mm512_test_epi8_mask(_mm512_shuffle_epi8(threeBytes90, low), _mm512_shuffle_epi8(threeBytes90, low))
                          & _mm512_cmpeq_epi8_mask(row, _mm512_set1_epi8(static_cast<char>(0x90))));
        } else {
            trailing = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(0xC0)));
        }
        masks[chunk] = LineEndMasks{ends, equal64(v, '\\') | equal64(v, '(') | equal64(v, ')'), _mm512_movepi8_mask(v), trailing};
    }
}

BREVUND_AVX512 void masksAvx512(const char* data, std::size_t count, LineEndMasks* masks)
{
    masksAvx512Of<false>(data, count, masks);
}

BREVUND_AVX512 void convertedMasksAvx512(const char* data, std::size_t count, LineEndMasks* masks)
{
    masksAvx512Of<true>(data, count, masks);
}

#undef BREVUND_AVX512

bool hasAvx512Scan()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                            && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
                            && __builtin_cpu_supports("popcnt");
    return has;
}

LineEndScanner widestScanner()
{
    static const LineEndScanner widest = [] {
        for (const LineEndWidth width : {LineEndWidth::Avx512, LineEndWidth::Avx2, LineEndWidth::Sse2})
            if (const LineEndScanner scan = lineEndScanner(width))
                return scan;
        return scanToLineEndPortable;
    }();
    return widest;
}

#endif

// The masks a byte at a time, of the raw UTF-8 or of text converted to Windows-1252 (see masksAvx512Of).
template <bool converted>
void masksPortableOf(const char* data, std::size_t count, LineEndMasks* masks)
{
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
        LineEndMasks found{};
        for (std::size_t at = 0; at < 64; ++at) {
            const char c = data[chunk * 64 + at];
            const auto byte = static_cast<unsigned char>(c);
            const std::uint64_t bit = std::uint64_t{1} << at;
            const bool afterCr = (chunk > 0 || at > 0) && data[chunk * 64 + at - 1] == '\r';
            found.ends |= (c == '\n' && !afterCr) || c == '\r' || c == '\t' || c == '\f' ? bit : 0;
            found.escapes |= c == '\\' || c == '(' || c == ')' ? bit : 0;
            found.highbytes |= byte >= 0x80 ? bit : 0;
            if constexpr (converted)
                found.trailing |= byte >= 0x80 && byte < 0xA0 && cp1252tables::high[byte - 0x80] >= 0x800 ? bit : 0;
            else
                found.trailing |= (byte & 0xC0) == 0x80 ? bit : 0;
        }
        masks[chunk] = found;
    }
}

void masksPortable(const char* data, std::size_t count, LineEndMasks* masks) { masksPortableOf<false>(data, count, masks); }

void convertedMasksPortable(const char* data, std::size_t count, LineEndMasks* masks)
{
    masksPortableOf<true>(data, count, masks);
}

}  // namespace

LineEndWidth widestLineEndWidth()
{
    for (const LineEndWidth width : {LineEndWidth::Avx512, LineEndWidth::Avx2, LineEndWidth::Sse2})
        if (lineEndScanner(width) != nullptr)
            return width;
    return LineEndWidth::Portable;
}

LineEndMasker convertedLineMasker(LineEndWidth width)
{
    // The widths with masks of the raw text have them of the converted text too.
    const LineEndMasker raw = lineEndMasker(width);
    if (raw == masksPortable)
        return convertedMasksPortable;
#ifdef BREVUND_SCAN_SSE2
    if (raw == masksAvx512)
        return convertedMasksAvx512;
#endif
    return nullptr;
}

LineEndMasker lineEndMasker(LineEndWidth width)
{
    if (width == LineEndWidth::Portable)
        return masksPortable;
#ifdef BREVUND_SCAN_SSE2
    if (width == LineEndWidth::Avx512 && hasAvx512Scan())
        return masksAvx512;
#endif
    return nullptr;
}

std::size_t scanToLineEndPortable(std::string_view text, LineFindings& findings)
{
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n' || c == '\r')
            break;
        findings.traits.escapes += c == '\\' || c == '(' || c == ')';
        findings.traits.formfeed |= c == '\f';
        findings.traits.highbytes |= static_cast<unsigned char>(c) >= 0x80;
        findings.tabs |= c == '\t';
        findings.trailing += (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    }
    return at;
}

LineEndScanner lineEndScanner(LineEndWidth width)
{
    switch (width) {
    case LineEndWidth::Portable:
        return scanToLineEndPortable;
#ifdef BREVUND_SCAN_SSE2
    case LineEndWidth::Sse2:
        return scanSse2;
    case LineEndWidth::Avx2:
        return __builtin_cpu_supports("avx2") ? scanAvx2 : nullptr;
    case LineEndWidth::Avx512:
        return hasAvx512Scan() ? scanAvx512 : nullptr;
#endif
    default:
        return nullptr;
    }
}

std::size_t scanToLineEnd(std::string_view text, LineFindings& findings)
{
#ifdef BREVUND_SCAN_SSE2
    return widestScanner()(text, findings);
#else
    return scanToLineEndPortable(text, findings);
#endif
}

bool mayNeedComposing(std::string_view utf8)
{
    std::size_t at = 0;
#ifdef BREVUND_SCAN_SSE2
    const __m128i lowest = _mm_set1_epi8(static_cast<char>(0xCC));
    for (; at + 16 <= utf8.size(); at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8.data() + at));
        // v is at least 0xCC (unsigned) exactly where the larger of the two is v.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, lowest), v)) != 0)
            return true;
    }
#endif
    for (; at < utf8.size(); ++at)
        if (static_cast<unsigned char>(utf8[at]) >= 0xCC)
            return true;
    return false;
}

}  // namespace brevund
