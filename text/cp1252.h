// Windows-1252, the character set of the standard fonts' /WinAnsiEncoding.
#pragma once

#include <optional>
#include <string>

namespace brevund {

// The byte of c in Windows-1252, or nothing when c is not in it.
std::optional<unsigned char> cp1252Byte(char32_t c);

// UTF-8 text whose every character is in Windows-1252 turned into Windows-1252 bytes, in place.
void toCp1252(std::string& text);

// The three characters that PDF 1.3 added to /WinAnsiEncoding.
inline bool addedInPdf13(char32_t c) { return c == 0x20AC || c == 0x017D || c == 0x017E; }

}  // namespace brevund
