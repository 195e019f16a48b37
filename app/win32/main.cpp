// brevund-txt2pdf.exe: the desktop program on Windows. With the path of a text file as its argument
// it converts that file with the default settings and ends without showing its window.
#include <windows.h>

#include "app/win32/mainwindow.h"
#include "platform/systemclock.h"
#include "platform/win32/win32commandline.h"
#include "platform/win32/win32filedialogs.h"
#include "platform/win32/win32filesystem.h"
#include "platform/win32/win32messageboxes.h"
#include "platform/win32/win32shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    using namespace brevund;
    const std::string argumentText = argumentsAfterProgramName(GetCommandLineA());
    Win32MessageBoxes messages;
    Win32FileSystem files;
    SystemClock clock;
    Win32Shell shell;
    Win32FileDialogs dialogs;
    formConvertToPDF window({messages, files, clock, CodePage::fromEnvironment(), shell, dialogs}, instance);
    messages.setOwner(window.handle());
    window.load(argumentText);
    if (window.closedAtLoad())
        return window.exitStatus();

    window.show();
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // The dialog manager: Tab and Shift+Tab, Enter, Esc and the access keys.
        if (window.handle() != nullptr && IsDialogMessageA(window.handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
