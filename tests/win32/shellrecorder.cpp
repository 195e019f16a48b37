// Stands in for the viewer and the browser in the window tests: appends what the shell asked it to
// open, one line each, to the file that BREVUND_SHELL_LOG names.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/win32commandline.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const char* log = std::getenv("BREVUND_SHELL_LOG");
    if (log == nullptr)
        return 2;
    std::string target = brevund::argumentsAfterProgramName(GetCommandLineA());
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
        target = target.substr(1, target.size() - 2);
    std::FILE* file = std::fopen(log, "ab");
    if (file == nullptr)
        return 1;
    std::fprintf(file, "%s\n", target.c_str());
    return std::fclose(file) == 0 ? 0 : 1;
}
