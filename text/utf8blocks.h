// UTF-8 validation a vector block at a time: no position of a fault, only how far the text is
// certainly valid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/lineendscan.h"

namespace brevund {

#ifdef BREVUND_SCAN_SSE2
inline constexpr std::size_t noFaultyBlock = SIZE_MAX;

// The start of the first 32-byte block of data[0, length) with a fault in its bytes or in a character
// begun before it, length where the text ends inside a character, or noFaultyBlock where the whole is
// valid UTF-8. The processor must have AVX2.
std::size_t firstFaultyBlockAvx2(const unsigned char* data, std::size_t length);
#endif

}  // namespace brevund
