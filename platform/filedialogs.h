// The open-file and save-file dialogs, asked for with a request laid out like the classic
// dialog record: a size, flags, a filter list of NUL-ended strings and fixed-size text buffers.
#pragma once

#include <cstdint>
#include <string>

namespace brevund {

// Windows' <commdlg.h> has these as macros of the same values; where it came first, those serve.
#ifndef OFN_OVERWRITEPROMPT
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 4;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 4096;
inline constexpr std::uint32_t OFN_CREATEPROMPT = 8192;
#endif

// Texts are in the ANSI code page; an empty optional text stands for a null pointer.
struct OPENFILENAMEA {
    std::uint32_t lStructSize = 0;
    const void* hwndOwner = nullptr;
    const void* hInstance = nullptr;
    std::string lpstrFilter;      // description and pattern pairs, each ended by a NUL, one more NUL at the end
    std::string lpstrFile;        // the file buffer, without its terminating NUL; the chosen path comes back here
    std::uint32_t nMaxFile = 0;   // the buffer's size with that NUL
    std::string lpstrFileTitle;
    std::uint32_t nMaxFileTitle = 0;
    std::string lpstrInitialDir;
    std::string lpstrTitle;
    std::uint32_t Flags = 0;
    std::string lpstrDefExt;      // empty for none
};

// Puts the chosen path, ended by a NUL, at the start of the file buffer. False when it does not fit.
inline bool storeChosenPath(OPENFILENAMEA& request, const std::string& path)
{
    if (path.size() + 1 > request.nMaxFile)
        return false;
    std::string file = path + '\0';
    if (file.size() < request.lpstrFile.size())
        file += request.lpstrFile.substr(file.size());
    request.lpstrFile = file;
    return true;
}

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Each shows its modal dialog; true when the user chose a file, whose full path then stands at
    // the start of lpstrFile, ended by a NUL. False when cancelled or when the dialog failed.
    virtual bool GetOpenFileNameA(OPENFILENAMEA& request) = 0;
    virtual bool GetSaveFileNameA(OPENFILENAMEA& request) = 0;
};

}  // namespace brevund
