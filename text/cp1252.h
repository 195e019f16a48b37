// Windows-1252, the character set of the standard fonts' /WinAnsiEncoding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "simd/cp1252.h"
#include "simd/kernels.h"

namespace brevund {

// The byte of c in Windows-1252, or nothing when c is not in it.
std::optional<unsigned char> cp1252Byte(char32_t c);

// The character of a Windows-1252 byte from 0x80 on; 0 for the five bytes that have none.
char32_t cp1252Character(unsigned char byte);

// UTF-8 text whose every character is in Windows-1252 turned into Windows-1252 bytes, in place.
void toCp1252(std::string& text);

// The three characters that PDF 1.3 added to /WinAnsiEncoding.
inline bool addedInPdf13(char32_t c) { return c == 0x20AC || c == 0x017D || c == 0x017E; }

// UTF-8 checked and turned into Windows-1252 in one pass, up to the first character that is not in
// Windows-1252 or the first bytes that are not whole, valid UTF-8 (the stretch ends there; what
// stops it is for the slower ways to tell). Text of those characters alone is composed (NFC) as it
// stands: none of them is a combining mark and no two compose, so it needs no composing. utf8 is
// followed by cp1252Slack bytes that may be read; out is a buffer of its own with room for
// utf8.size() + cp1252Slack bytes. By the kernels of the program's ISA.
inline Cp1252Stretch utf8ToCp1252(std::string_view utf8, char* out) { return kernels().utf8ToCp1252(utf8, out); }

// The same check of a whole text, without the conversion, which tells only whether it holds: true
// when utf8 is whole, valid UTF-8 of Windows-1252 characters alone; sets addedInPdf13 where it does.
// Faster than the conversion: it does not look for the place where the check fails.
inline bool isCp1252Text(std::string_view utf8, bool& addedInPdf13) { return kernels().isCp1252Text(utf8, addedInPdf13); }

}  // namespace brevund
