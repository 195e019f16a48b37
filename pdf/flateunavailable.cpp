// The compressor of a build without a Flate library (Windows: libdeflate is not built for mingw).
// txt2pdf refuses --compress there before any conversion starts; this is what any other caller gets.
#include <stdexcept>

#include "pdf/flate.h"

namespace brevund {

struct FlateCompressor::Library {};

FlateCompressor::FlateCompressor(int) { throw std::runtime_error("Compression is not available in this build."); }

FlateCompressor::~FlateCompressor() = default;

void FlateCompressor::compress(std::string_view, std::string&) {}

}  // namespace brevund
