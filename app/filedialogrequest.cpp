/*
 * Builds the request records for the platform's open and save dialogs, shows them through
 * FileDialogs and reads the chosen path back. Both requests start from one base with empty
 * buffers. The open request requires an existing file; the save request prompts before creating or
 * overwriting, adds "pdf" as the default extension and starts its buffer with a default name.
 * chosenPath trims what the dialog leaves in the file buffer.
 */
#include "app/filedialogrequest.h"

namespace brevund {

namespace {

constexpr std::size_t bufferChars = 254;

OPENFILENAMEA baseRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir)
{
    static const int instance = 0;  // stands for the program's instance handle
    OPENFILENAMEA request;
    request.lStructSize = 76;
    request.hwndOwner = owner;
    request.hInstance = &instance;
    request.lpstrFilter = filterList(Filter);
    // The buffers keep their size but start empty: a name of blanks in the dialog's box would pad
    // whatever the user types there, and a padded name can bring the dialog down.
    request.lpstrFile = std::string(bufferChars, '\0');
    // 255 leaves room for the buffer's 254 characters plus the terminating NUL.
    request.nMaxFile = bufferChars + 1;
    request.lpstrFileTitle = std::string(bufferChars, '\0');
    request.nMaxFileTitle = bufferChars + 1;
    request.lpstrInitialDir = InitDir;
    request.lpstrTitle = Title;
    return request;
}

}  // namespace

std::string filterList(std::string Filter)
{
    // A trailing "|" is added only when missing, so "a|b" and "a|b|" both end as "a\0b\0\0".
    if (Filter.empty() || Filter.back() != '|')
        Filter += '|';
    for (char& c : Filter)
        if (c == '|')
            c = '\0';
    return Filter + '\0';
}

OPENFILENAMEA openRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir)
{
    OPENFILENAMEA request = baseRequest(owner, Filter, Title, InitDir);
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return request;
}

OPENFILENAMEA saveRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir, const std::string& DefaultFilename)
{
    OPENFILENAMEA request = baseRequest(owner, Filter, Title, InitDir);
    // The default name overwrites the start of the empty buffer, cut to 254 characters, so the
    // buffer's size never changes.
    request.lpstrFile.replace(0, std::min(DefaultFilename.size(), bufferChars), DefaultFilename, 0, bufferChars);
    request.Flags = OFN_CREATEPROMPT | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    request.lpstrDefExt = "pdf";
    return request;
}

std::string chosenPath(const OPENFILENAMEA& request)
{
    // The dialog's answer ends at the first NUL; the zeros after it are unused buffer.
    const std::string path = request.lpstrFile.substr(0, request.lpstrFile.find('\0'));
    const auto first = path.find_first_not_of(' ');
    // A name of blanks only gives the empty text, the same answer as a cancelled dialog.
    if (first == std::string::npos)
        return {};
    // For example, "  a.txt " becomes "a.txt".
    return path.substr(first, path.find_last_not_of(' ') - first + 1);
}

std::string showOpenDialog(FileDialogs& dialogs, const void* owner, const std::string& Filter,
                           const std::string& Title, const std::string& InitDir)
{
    OPENFILENAMEA request = openRequest(owner, Filter, Title, InitDir);
    // When the dialog reports no choice, the buffer is not read and the empty text comes back.
    return dialogs.GetOpenFileNameA(request) ? chosenPath(request) : std::string();
}

std::string showSaveDialog(FileDialogs& dialogs, const void* owner, const std::string& Filter,
                           const std::string& Title, const std::string& InitDir, const std::string& DefaultFilename)
{
    OPENFILENAMEA request = saveRequest(owner, Filter, Title, InitDir, DefaultFilename);
    return dialogs.GetSaveFileNameA(request) ? chosenPath(request) : std::string();
}

}  // namespace brevund
