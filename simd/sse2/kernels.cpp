// The SSE2 kernels, sixteen bytes at a time: every x86-64 processor has them.
#include "simd/target.h"

#if BREVUND_SIMD_X86

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "simd/byteset.h"
#include "simd/charstarts.h"
#include "simd/cp1252.h"
#include "simd/lines.h"
#include "simd/utf8rule.h"

// Everything up to the end of the region is compiled for SSE2 features; the headers above stay
// compiled for the program's own target.
BREVUND_TARGET_REGION(BREVUND_SSE2_FEATURES)

namespace brevund::simd::sse2 {

#include "simd/declarations.h"

#include "simd/sse2/vector.h"
#include "simd/generic/block64.h"
#include "simd/generic/linescan.h"
#include "simd/generic/linelists.h"
#include "simd/generic/bytesearch.h"
#include "simd/generic/utf8check.h"
#include "simd/generic/copies.h"

// Uses the careful check from utf8check.h, the same one the portable table uses.
Utf8Check checkUtf8(std::string_view bytes) { return checkUtf8Carefully(bytes); }


inline std::size_t selectBitOf(std::uint64_t x, std::size_t k) { return selectBit(x, k); }

#include "simd/generic/charstarts.h"
#include "simd/generic/classbytes.h"

}  // namespace brevund::simd::sse2

BREVUND_END_TARGET_REGION

#endif
