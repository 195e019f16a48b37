// The system's reason for the last failed call, in words.
#pragma once

#include <windows.h>

#include <string>

namespace brevund {

std::string systemReason(DWORD error = GetLastError());

}  // namespace brevund
