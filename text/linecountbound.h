// How wide line numbers may grow, known before the first page: the most lines a text can hold.
#pragma once

#include <cstdint>
#include <string>

#include "platform/filesystem.h"

namespace brevund {

// One more than the bytes LF and CR in the file: each line end holds one in every encoding the
// reading takes, so no text has more lines. A byte search, not a decoding. Throws what reading throws.
std::uint64_t lineCountBound(FileSystem& files, const std::string& path);

}  // namespace brevund
