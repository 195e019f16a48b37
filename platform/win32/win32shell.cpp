#include "platform/win32/win32shell.h"

#include <windows.h>
#include <shellapi.h>

namespace brevund {

void Win32Shell::open(const std::string& target)
{
    // No owner, the file type's default verb; the result is not looked at.
    ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace brevund
