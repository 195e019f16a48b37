/*
 * Maps the three standard streams to their POSIX descriptors. It wraps standard input and output
 * as the program's file objects and compares streams with paths through their /dev/fd names. It
 * also reports how many bytes standard input has waiting, blocking until a pipe or terminal is
 * readable, and counts the CPUs the process may run on.
 */
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include "cli/standardstreams.h"
#include "platform/posix/pendingfiles.h"
#include "platform/posix/posixfilesystem.h"

namespace brevund {

namespace {

// Error falls through the switch so that every path returns.
int descriptor(StandardStream stream)
{
    switch (stream) {
    case StandardStream::Input: return STDIN_FILENO;
    case StandardStream::Output: return STDOUT_FILENO;
    case StandardStream::Error: break;
    }
    return STDERR_FILENO;
}

// The open stream, reached through the name the system gives it.
std::string systemPath(StandardStream stream) { return "/dev/fd/" + std::to_string(descriptor(stream)); }

}  // namespace

std::unique_ptr<InputFile> openStandardInput(const std::string& name)
{
    return PosixFileSystem::readingDescriptor(STDIN_FILENO, name);
}

std::unique_ptr<OutputFile> openStandardOutput() { return PosixFileSystem::appendingDescriptor(STDOUT_FILENO); }

std::optional<std::uint64_t> waitingStandardInput()
{
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    if (S_ISREG(info.st_mode))
        return static_cast<std::uint64_t>(info.st_size);
    // /dev/null is ready at once and cannot say how much it holds: it holds nothing.
    struct stat null {};
    // Matched by device number against /dev/null itself, not by name.
    if (S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode)
        && info.st_rdev == null.st_rdev)
        return 0;
    // Blocks until input or its end arrives, retrying when a signal interrupts. At the end of a
    // pipe, FIONREAD then reports 0.
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
    int waiting = 0;
    // A device that cannot say how much it holds is taken to hold something.
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0)
        return 1;
    return static_cast<std::uint64_t>(waiting);
}

bool isSameFile(FileSystem& files, StandardStream stream, const std::string& path)
{
    return files.sameFile(systemPath(stream), path);
}

bool isSameFile(FileSystem& files, StandardStream first, StandardStream second)
{
    return files.sameFile(systemPath(first), systemPath(second));
}

bool isTerminal(StandardStream stream) { return ::isatty(descriptor(stream)) != 0; }

unsigned availableProcessors()
{
    // Counts only the CPUs this process may run on. hardware_concurrency may return 0, hence the
    // floor of 1.
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1U, static_cast<unsigned>(CPU_COUNT(&set)));
    return std::max(1U, std::thread::hardware_concurrency());
}

void prepareStandardStreams()
{
    // Writing to a closed pipe then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    removePendingFilesOnSignals();
}

}  // namespace brevund
