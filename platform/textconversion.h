// Text converted between the code pages CodePage names ("UTF-8", "CP936", "GB18030", "CP1252") by the
// system's own means: iconv on POSIX systems (platform/posix), the code page calls on Windows
// (platform/win32). What the target cannot hold becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace brevund {

std::string convert(std::string_view text, const char* from, const char* to);

}  // namespace brevund
