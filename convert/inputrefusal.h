// Why an input that FileExists refuses cannot be converted, in words that say what it is.
#pragma once

#include <string>

#include "platform/filesystem.h"

namespace brevund {

// The message for filename, which FileExists found to be no file with bytes in it: "File 'x' is
// empty.", "'x' is a folder, not a file.", ... Where the system cannot say, the reason it gives for
// not opening the file.
std::string inputRefusal(FileSystem& files, const std::string& filename);

}  // namespace brevund
