// Prints the controls of the visible window of a title, one a line, for the window tests to check
// where they lie: class, text, then left, top, right and bottom in the window's client area.
// controlrects TITLE
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK printControl(HWND control, LPARAM parent)
{
    char className[64] = {};
    char text[128] = {};
    GetClassNameA(control, className, sizeof className);
    GetWindowTextA(control, text, sizeof text);
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&place), 2);
    std::printf("%s|%s|%ld|%ld|%ld|%ld\n", className, text, place.left, place.top, place.right, place.bottom);
    return TRUE;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr)
        return 1;
    EnumChildWindows(window, printControl, reinterpret_cast<LPARAM>(window));
    return 0;
}
