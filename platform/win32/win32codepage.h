// Text conversion between code pages by the system's own tables: Windows has no iconv.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace brevund {

// The kind of an ANSI code page number, as GetACP() gives it.
CodePage::Kind codePageKind(unsigned codePage);

// Converts between the encodings named "UTF-8", "GB18030" and "CP1252"; what cannot be converted
// becomes '?'.
std::string convert(std::string_view text, const char* from, const char* to);

}  // namespace brevund
