#include "pdf/flate.h"

#include <libdeflate.h>

#include <new>
#include <stdexcept>

namespace brevund {

namespace {
// Measured on our content streams: within 3% of the ratio of zlib's default level in less than half
// of its time; the higher levels add time and next to no ratio.
constexpr int compressionLevel = 4;
}  // namespace

struct FlateCompressor::Library {
    libdeflate_compressor* compressor = nullptr;
};

FlateCompressor::FlateCompressor() : library_(std::make_unique<Library>())
{
    library_->compressor = libdeflate_alloc_compressor(compressionLevel);
    if (library_->compressor == nullptr)
        throw std::bad_alloc();
}

FlateCompressor::~FlateCompressor() { libdeflate_free_compressor(library_->compressor); }

void FlateCompressor::compress(std::string_view data, std::string& out)
{
    out.resize(libdeflate_zlib_compress_bound(library_->compressor, data.size()));
    const std::size_t size =
        libdeflate_zlib_compress(library_->compressor, data.data(), data.size(), out.data(), out.size());
    if (size == 0)
        throw std::runtime_error("The content stream could not be compressed.");
    out.resize(size);
}

}  // namespace brevund
