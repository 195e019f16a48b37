#include "cli/commandlinefilesystem.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/options.h"
#include "platform/posix/posixfilesystem.h"

namespace brevund {

namespace {

// The open standard streams, reached through the names the system gives them.
const std::string standardInputPath = "/dev/fd/0";
const std::string standardOutputPath = "/dev/fd/1";

// Counts the bytes read. Only this file's thread writes the count, so a plain store does, without
// the locked instruction of an addition from several threads.
class CountingInputFile : public InputFile {
public:
    CountingInputFile(std::unique_ptr<InputFile> file, std::atomic<std::uint64_t>& count)
        : file_(std::move(file)), count_(count)
    {
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t got = file_->read(buffer, size);
        count_.store(count_.load(std::memory_order_relaxed) + got, std::memory_order_relaxed);
        return got;
    }

private:
    std::unique_ptr<InputFile> file_;
    std::atomic<std::uint64_t>& count_;
};

// Standard output is no file of its own: it cannot be cut back.
class StandardOutputFile : public OutputFile {
public:
    StandardOutputFile() : stream_(PosixFileSystem::appendingDescriptor(STDOUT_FILENO)) {}
    void append(std::string_view bytes) override { stream_->append(bytes); }
    void empty() override { throw std::runtime_error("standard output cannot be emptied"); }
    void close() override { stream_->close(); }

private:
    std::unique_ptr<OutputFile> stream_;
};

std::optional<std::uint64_t> waitingInput()
{
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    if (S_ISREG(info.st_mode))
        return static_cast<std::uint64_t>(info.st_size);
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
    int waiting = 0;
    // A device that cannot say how much it holds is taken to hold something.
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0)
        return 1;
    return static_cast<std::uint64_t>(waiting);
}

}  // namespace

bool CommandLineFileSystem::isInput(const std::string& path) const
{
    return readsStandardInput_ && path == standardStream;
}

bool CommandLineFileSystem::isOutput(const std::string& path) const
{
    return writesStandardOutput_ && path == standardStream;
}

std::string CommandLineFileSystem::systemPath(const std::string& path) const
{
    if (isInput(path))
        return standardInputPath;
    return isOutput(path) ? standardOutputPath : path;
}

std::optional<std::uint64_t> CommandLineFileSystem::fileLength(const std::string& path)
{
    if (isInput(path))
        return waitingInput();
    if (isOutput(path))
        return std::nullopt;
    return files_.fileLength(path);
}

void CommandLineFileSystem::deleteFile(const std::string& path)
{
    if (!isOutput(path))
        files_.deleteFile(path);
}

std::unique_ptr<InputFile> CommandLineFileSystem::openForReading(const std::string& path)
{
    auto file = isInput(path) ? PosixFileSystem::readingDescriptor(STDIN_FILENO, path) : files_.openForReading(path);
    if (bytesRead_ == nullptr)
        return file;
    return std::make_unique<CountingInputFile>(std::move(file), *bytesRead_);
}

std::unique_ptr<OutputFile> CommandLineFileSystem::openForAppending(const std::string& path, bool& created)
{
    if (isOutput(path))
        return std::make_unique<StandardOutputFile>();
    return files_.openForAppending(path, created);
}

bool CommandLineFileSystem::sameFile(const std::string& a, const std::string& b)
{
    // "-" as both the input and the output: standard input against standard output.
    if (a == standardStream && b == standardStream && readsStandardInput_ && writesStandardOutput_)
        return files_.sameFile(standardInputPath, standardOutputPath);
    return files_.sameFile(systemPath(a), systemPath(b));
}

bool CommandLineFileSystem::isRegularFile(const std::string& path)
{
    return !isOutput(path) && files_.isRegularFile(path);
}

}  // namespace brevund
