// What a refusal of bytes that are not valid text can say to help: the bytes themselves, and the
// common encodings that would decode the whole file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace brevund {

// Up to four bytes from offset on, as \xE9 for each byte beyond ASCII and as they are otherwise.
std::string bytesAt(FileSystem& files, const std::string& path, std::uint64_t offset);

// The common encodings other than current that decode all of path without a fault, likeliest first:
// UTF-8; GB18030, Shift_JIS, EUC-KR where bytes beyond ASCII come in runs; else Windows-1252 where
// it has bytes 80 to 9F, or ISO-8859-1. Reads the file once for each encoding tried.
std::vector<std::string> encodingsThatDecode(FileSystem& files, const std::string& path, const std::string& current);

}  // namespace brevund
