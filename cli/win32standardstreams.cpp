#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

#include "cli/standardstreams.h"
#include "platform/win32/win32filesystem.h"

namespace brevund {

namespace {

HANDLE handleOf(StandardStream stream)
{
    switch (stream) {
    case StandardStream::Input: return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output: return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error: break;
    }
    return GetStdHandle(STD_ERROR_HANDLE);
}

}  // namespace

// The handles are read and written directly: no text mode of the C runtime turns LF into CR LF.
std::unique_ptr<InputFile> openStandardInput(const std::string& name)
{
    return Win32FileSystem::readingHandle(handleOf(StandardStream::Input), name);
}

std::unique_ptr<OutputFile> openStandardOutput()
{
    return Win32FileSystem::appendingHandle(handleOf(StandardStream::Output));
}

std::optional<std::uint64_t> waitingStandardInput()
{
    const HANDLE input = handleOf(StandardStream::Input);
    switch (GetFileType(input)) {
    case FILE_TYPE_DISK: {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(input, &size))
            return std::nullopt;
        return static_cast<std::uint64_t>(size.QuadPart);
    }
    case FILE_TYPE_PIPE:
        // A pipe cannot be waited on without reading it: look until a byte or the writer's end shows.
        for (;;) {
            DWORD waiting = 0;
            if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr))
                return GetLastError() == ERROR_BROKEN_PIPE ? 0 : 1;
            if (waiting > 0)
                return waiting;
            Sleep(1);
        }
    default:
        // A console or another device that cannot say how much it holds is taken to hold something.
        return 1;
    }
}

bool isSameFile(FileSystem&, StandardStream stream, const std::string& path)
{
    return Win32FileSystem::isSameFile(handleOf(stream), path);
}

bool isSameFile(FileSystem&, StandardStream first, StandardStream second)
{
    return Win32FileSystem::isSameFile(handleOf(first), handleOf(second));
}

// A console, not any character device: output redirected to NUL is no terminal.
bool isTerminal(StandardStream stream)
{
    DWORD mode = 0;
    return GetConsoleMode(handleOf(stream), &mode) != 0;
}

unsigned availableProcessors()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
    return std::max(1U, std::thread::hardware_concurrency());
}

// Writes to a pipe whose reader went away fail with their reason; there is no signal to stop.
void prepareStandardStreams() {}

}  // namespace brevund
