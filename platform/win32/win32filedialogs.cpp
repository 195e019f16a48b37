/*
 * Runs the comdlg32 open and save dialogs for a request held in std::string fields. run() copies
 * the request into the system's OPENFILENAMEA, with writable buffers of the sizes the request
 * gives. It calls the dialog and copies the buffers back into the request only when the call
 * succeeds.
 */
#include "platform/win32/win32filedialogs.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

namespace brevund {

namespace {

// Empty fields are passed to the dialog as null pointers.
const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// A writable buffer of size characters holding text, NUL-filled after it.
std::vector<char> buffer(const std::string& text, std::uint32_t size)
{
    std::vector<char> chars(size, '\0');
    // At most size - 1 characters are copied, so the last byte stays NUL; "abc" with size 2 gives
    // 'a', '\0', and size 0 gives an empty buffer.
    text.copy(chars.data(), size > 0 ? size - 1 : 0);
    return chars;
}

template <typename Call>
bool run(brevund::OPENFILENAMEA& request, Call call)
{
    std::vector<char> file = buffer(request.lpstrFile, request.nMaxFile);
    std::vector<char> fileTitle = buffer(request.lpstrFileTitle, request.nMaxFileTitle);
    ::OPENFILENAMEA dialog{};
    // The request carries the first record's size (76); the call wants this build's record, or it
    // refuses with an error.
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(const_cast<void*>(request.hwndOwner));
    dialog.hInstance = GetModuleHandleA(nullptr);
    dialog.lpstrFilter = orNull(request.lpstrFilter);
    // An empty buffer is passed as null rather than as a pointer to no storage.
    dialog.lpstrFile = file.empty() ? nullptr : file.data();
    dialog.nMaxFile = request.nMaxFile;
    dialog.lpstrFileTitle = fileTitle.empty() ? nullptr : fileTitle.data();
    dialog.nMaxFileTitle = request.nMaxFileTitle;
    dialog.lpstrInitialDir = orNull(request.lpstrInitialDir);
    dialog.lpstrTitle = orNull(request.lpstrTitle);
    dialog.Flags = request.Flags;
    dialog.lpstrDefExt = orNull(request.lpstrDefExt);
    if (!call(&dialog))
        return false;
    if (!file.empty())
        request.lpstrFile.assign(file.data(), file.size() - 1);
    if (!fileTitle.empty())
        request.lpstrFileTitle.assign(fileTitle.data(), fileTitle.size() - 1);
    return true;
}

}  // namespace

bool Win32FileDialogs::GetOpenFileNameA(OPENFILENAMEA& request)
{
    // The system function is passed as the call, so both dialogs share run's copying in and out.
    return run(request, ::GetOpenFileNameA);
}

bool Win32FileDialogs::GetSaveFileNameA(OPENFILENAMEA& request)
{
    return run(request, ::GetSaveFileNameA);
}

}  // namespace brevund
