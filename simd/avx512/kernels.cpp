// The AVX-512 kernels, sixty-four bytes at a time: AVX-512 F, BW, VBMI and VBMI2 on top of AVX2's.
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

BREVUND_TARGET_REGION(BREVUND_AVX512_FEATURES)

namespace brevund::simd::avx512 {

#include "simd/declarations.h"

#include "simd/avx512/vector.h"
#include "simd/generic/block64.h"
#include "simd/generic/linescan.h"
#include "simd/generic/linelists.h"
#include "simd/generic/bytesearch.h"
#include "simd/avx512/copies.h"
#include "simd/avx512/cp1252.h"

// By the bit deposit, which every processor with AVX-512 runs in a cycle or a few.
inline std::size_t selectBitOf(std::uint64_t x, std::size_t k)
{
    return static_cast<std::size_t>(std::countr_zero(_pdep_u64(std::uint64_t{1} << k, x)));
}

#include "simd/generic/charstarts.h"
#include "simd/generic/classbytes.h"

}  // namespace brevund::simd::avx512

BREVUND_END_TARGET_REGION

#endif
