// The list of every kernel and the variant each ISA takes: its own where it has one, else that of the
// ISA below it that does the job best. Each variant is defined in simd/<isa>/kernels.cpp.
#include "simd/kernels.h"

#include <stdexcept>
#include <string>

#include "simd/target.h"

namespace brevund {

namespace simd {
namespace portable {
#include "simd/declarations.h"
}
#if BREVUND_SIMD_X86
namespace sse2 {
#include "simd/declarations.h"
}
namespace avx2 {
#include "simd/declarations.h"
}
namespace avx512 {
#include "simd/declarations.h"
}
#endif
}  // namespace simd

namespace {

using namespace simd;

constexpr Kernels portableKernels = {
    .isa = Isa::Portable,
    .walk = LineWalk::Scanned,
    .scanToCr = portable::scanToCr,
    .scanStretchToCr = portable::scanToCr,
    .listCrLines = portable::listCrLines,
    .afterRightmostBreak = portable::afterRightmostBreak,
    .copyEscaped = portable::copyEscaped,
    .copyLine = portable::copyLine,
    .scanToLineEnd = portable::scanToLineEnd,
    .listLineEnds = portable::listLineEnds,
    .listConvertedLines = portable::listConvertedLines,
    .asciiPrefix = portable::asciiPrefix,
    .mayNeedComposing = portable::mayNeedComposing,
    .checkUtf8 = portable::checkUtf8,
    .utf8ToCp1252 = portable::utf8ToCp1252,
    .isCp1252Text = portable::isCp1252Text,
    .classBytes = portable::classBytes,
    .walkUtf8 = portable::walkUtf8,
    .walkGbk = portable::walkGbk,
    .countUtf8 = portable::countUtf8,
    .countGbk = portable::countGbk,
};

#if BREVUND_SIMD_X86

// Without a byte shuffle there is no vector form of the UTF-8 check or of the conversion to
// Windows-1252: the portable ones, with SSE2's run of ASCII.
constexpr Kernels sse2Kernels = {
    .isa = Isa::Sse2,
    .walk = LineWalk::Scanned,
    .scanToCr = sse2::scanToCr,
    .scanStretchToCr = sse2::scanStretchToCr,
    .listCrLines = sse2::listCrLines,
    .afterRightmostBreak = sse2::afterRightmostBreak,
    .copyEscaped = sse2::copyEscaped,
    .copyLine = sse2::copyLine,
    .scanToLineEnd = sse2::scanToLineEnd,
    .listLineEnds = sse2::listLineEnds,
    .listConvertedLines = sse2::listConvertedLines,
    .asciiPrefix = sse2::asciiPrefix,
    .mayNeedComposing = sse2::mayNeedComposing,
    .checkUtf8 = sse2::checkUtf8,
    .utf8ToCp1252 = portable::utf8ToCp1252,
    .isCp1252Text = portable::isCp1252Text,
    .classBytes = sse2::classBytes,
    .walkUtf8 = sse2::walkUtf8,
    .walkGbk = sse2::walkGbk,
    .countUtf8 = sse2::countUtf8,
    .countGbk = sse2::countGbk,
};

// Lines taken from lists of their ends, made 64 bytes at a time, cost less than a scan of each line:
// no branch on where a line ends.
constexpr Kernels avx2Kernels = {
    .isa = Isa::Avx2,
    .walk = LineWalk::Masked,
    .scanToCr = avx2::scanToCr,
    .scanStretchToCr = avx2::scanStretchToCr,
    .listCrLines = avx2::listCrLines,
    .afterRightmostBreak = avx2::afterRightmostBreak,
    .copyEscaped = avx2::copyEscaped,
    .copyLine = avx2::copyLine,
    .scanToLineEnd = avx2::scanToLineEnd,
    .listLineEnds = avx2::listLineEnds,
    .listConvertedLines = avx2::listConvertedLines,
    .asciiPrefix = avx2::asciiPrefix,
    .mayNeedComposing = avx2::mayNeedComposing,
    .checkUtf8 = avx2::checkUtf8,
    .utf8ToCp1252 = avx2::utf8ToCp1252,
    .isCp1252Text = avx2::isCp1252Text,
    .classBytes = avx2::classBytes,
    .walkUtf8 = avx2::walkUtf8,
    .walkGbk = avx2::walkGbk,
    .countUtf8 = avx2::countUtf8,
    .countGbk = avx2::countGbk,
};

// The UTF-8 check, the whole-text check of Windows-1252, the rightmost break and the long stretches of a
// line gain nothing from 64 bytes at a time: AVX2's.
constexpr Kernels avx512Kernels = {
    .isa = Isa::Avx512,
    .walk = LineWalk::Masked,
    .scanToCr = avx512::scanToCr,
    .scanStretchToCr = avx2::scanStretchToCr,
    .listCrLines = avx512::listCrLines,
    .afterRightmostBreak = avx2::afterRightmostBreak,
    .copyEscaped = avx512::copyEscaped,
    .copyLine = avx512::copyLine,
    .scanToLineEnd = avx512::scanToLineEnd,
    .listLineEnds = avx512::listLineEnds,
    .listConvertedLines = avx512::listConvertedLines,
    .asciiPrefix = avx512::asciiPrefix,
    .mayNeedComposing = avx512::mayNeedComposing,
    .checkUtf8 = avx2::checkUtf8,
    .utf8ToCp1252 = avx512::utf8ToCp1252,
    .isCp1252Text = avx2::isCp1252Text,
    .classBytes = avx512::classBytes,
    .walkUtf8 = avx512::walkUtf8,
    .walkGbk = avx512::walkGbk,
    .countUtf8 = avx512::countUtf8,
    .countGbk = avx512::countGbk,
};

#endif

}  // namespace

const Kernels* kernelsFor(Isa isa)
{
    if (!processorHas(isa))
        return nullptr;
    switch (isa) {
    case Isa::Portable: return &portableKernels;
#if BREVUND_SIMD_X86
    case Isa::Sse2: return &sse2Kernels;
    case Isa::Avx2: return &avx2Kernels;
    case Isa::Avx512: return &avx512Kernels;
#else
    default: break;
#endif
    }
    return nullptr;
}

const Kernels& kernelsOf(Isa isa)
{
    const Kernels* kernels = kernelsFor(isa);
    if (kernels == nullptr)
        throw std::invalid_argument("this processor lacks the ISA " + std::string(isaName(isa)));
    return *kernels;
}

}  // namespace brevund
