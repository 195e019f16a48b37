#include "text/lineendscan.h"

#include <cstdint>

#ifdef BREVUND_SCAN_SSE2
#include <immintrin.h>
#endif

namespace brevund {

namespace {

// Adds the findings of the bytes of one block before its line end; masks hold one bit a byte.
inline void addMasks(LineFindings& findings, std::uint32_t escapes, std::uint32_t formfeeds, std::uint32_t high,
                     std::uint32_t tabs)
{
    findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes));
    findings.traits.formfeed |= formfeeds != 0;
    findings.traits.highbytes |= high != 0;
    findings.tabs |= tabs != 0;
}

// The bits below the lowest set bit of ends, or all bits when ends has none.
inline std::uint32_t beforeFirst(std::uint32_t ends) { return ends == 0 ? ~0U : (ends & (0 - ends)) - 1; }

#ifdef BREVUND_SCAN_SSE2

std::size_t scanSse2(std::string_view text, LineFindings& findings)
{
    const char* data = text.data();
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        // "(" and ")" differ in the last bit only.
        const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')),
                                             _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(1), v), _mm_set1_epi8('(')));
        const auto escapes = static_cast<std::uint32_t>(_mm_movemask_epi8(escaped));
        // Tab, LF, form feed, CR and every byte above 127 are below 14 as signed bytes: one test finds them all.
        if (_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(14))) == 0) {
            findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes));
            continue;
        }
        const auto ends = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
        const std::uint32_t before = beforeFirst(ends);
        addMasks(findings, escapes & before,
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\f')))) & before,
                 static_cast<std::uint32_t>(_mm_movemask_epi8(v)) & before,
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')))) & before);
        if (ends != 0)
            return at + static_cast<std::size_t>(std::countr_zero(ends));
    }
    return at + scanToLineEndPortable(text.substr(at), findings);
}

__attribute__((target("avx2"))) std::size_t scanAvx2(std::string_view text, LineFindings& findings)
{
    const char* data = text.data();
    std::size_t at = 0;
    for (; at + 32 <= text.size(); at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
        const __m256i escaped = _mm256_or_si256(
            _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\\')),
            _mm256_cmpeq_epi8(_mm256_andnot_si256(_mm256_set1_epi8(1), v), _mm256_set1_epi8('(')));
        const auto escapes = static_cast<std::uint32_t>(_mm256_movemask_epi8(escaped));
        if (_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(14), v)) == 0) {
            findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes));
            continue;
        }
        const auto ends = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')))));
        const std::uint32_t before = beforeFirst(ends);
        addMasks(findings, escapes & before,
                 static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\f')))) & before,
                 static_cast<std::uint32_t>(_mm256_movemask_epi8(v)) & before,
                 static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')))) & before);
        if (ends != 0)
            return at + static_cast<std::size_t>(std::countr_zero(ends));
    }
    // The last bytes in sixteen-byte steps, then one at a time.
    return at + scanSse2(text.substr(at), findings);
}

using Scanner = std::size_t (*)(std::string_view, LineFindings&);

Scanner widestScanner()
{
    static const Scanner widest = __builtin_cpu_supports("avx2") ? scanAvx2 : scanSse2;
    return widest;
}

#endif

}  // namespace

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
    }
    return at;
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
