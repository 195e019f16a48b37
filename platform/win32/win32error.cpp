#include "platform/win32/win32error.h"

namespace brevund {

std::string systemReason(DWORD error)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "Error " + std::to_string(error);
    LocalFree(text);
    // The system's texts end with a full stop and a line end; a message box adds its own.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '
                               || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

}  // namespace brevund
