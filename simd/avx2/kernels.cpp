// The AVX2 kernels, thirty-two bytes at a time, with BMI1, BMI2 and POPCNT.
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
#include <utility>

#include "simd/byteset.h"
#include "simd/charstarts.h"
#include "simd/cp1252.h"
#include "simd/lines.h"
#include "simd/utf8rule.h"

BREVUND_TARGET_REGION(BREVUND_AVX2_FEATURES)

namespace brevund::simd::avx2 {

#include "simd/declarations.h"

#include "simd/avx2/vector.h"
#include "simd/generic/block64.h"
#include "simd/generic/linescan.h"
#include "simd/generic/linelists.h"
#include "simd/generic/bytesearch.h"
#include "simd/generic/copies.h"
#include "simd/generic/utf8check.h"
#include "simd/avx2/utf8blocks.h"
#include "simd/avx2/cp1252.h"

// Not by the bit deposit: some processors with AVX2 run it in microcode, hundreds of cycles.
inline std::size_t selectBitOf(std::uint64_t x, std::size_t k) { return selectBit(x, k); }

#include "simd/generic/charstarts.h"
#include "simd/generic/classbytes.h"

}  // namespace brevund::simd::avx2

BREVUND_END_TARGET_REGION

#endif
