// Puts a text of many characters on the clipboard, for the window tests to paste into a box:
// clipboardfill COUNT CHARACTER.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 3 || std::strlen(argv[2]) != 1)
        return 2;
    const auto count = static_cast<std::size_t>(std::strtoul(argv[1], nullptr, 10));
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, count + 1);
    if (memory == nullptr)
        return 1;
    auto* text = static_cast<char*>(GlobalLock(memory));
    std::memset(text, argv[2][0], count);
    text[count] = '\0';
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    // The clipboard owns the memory from here on.
    const bool placed = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    return placed ? 0 : 1;
}
