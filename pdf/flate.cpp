/*
 * Compresses content streams in zlib format with a libdeflate compressor that is made by the
 * constructor and freed by the destructor. Each compress call sizes the output to the library's
 * bound, compresses into it, then trims it to the bytes written.
 */
#include "pdf/flate.h"

#include <libdeflate.h>

#include <new>
#include <stdexcept>

namespace brevund {

struct FlateCompressor::Library {
    libdeflate_compressor* compressor = nullptr;
};

FlateCompressor::FlateCompressor(int level) : library_(std::make_unique<Library>())
{
    library_->compressor = libdeflate_alloc_compressor(level);
    if (library_->compressor == nullptr)
        throw std::bad_alloc();
}

FlateCompressor::~FlateCompressor() { libdeflate_free_compressor(library_->compressor); }

void FlateCompressor::compress(std::string_view data, std::string& out)
{
    out.resize(libdeflate_zlib_compress_bound(library_->compressor, data.size()));
    const std::size_t size =
        libdeflate_zlib_compress(library_->compressor, data.data(), data.size(), out.data(), out.size());
    // The output is already at the bound, so a result of 0 is a failure, not a lack of room.
    if (size == 0)
        throw std::runtime_error("The content stream could not be compressed.");
    out.resize(size);
}

}  // namespace brevund
