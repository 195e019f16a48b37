#include "cli/commandlinefilesystem.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/options.h"

namespace brevund {

namespace {

// The open standard streams, reached through the names the system gives them.
const std::string standardInputPath = "/dev/fd/0";
const std::string standardOutputPath = "/dev/fd/1";

// Counts what its lines take in the file. Only this reader's thread writes the count, so a plain
// store does, without the locked instruction of an addition from several threads.
class CountingLineReader : public LineReader {
public:
    CountingLineReader(std::unique_ptr<LineReader> lines, std::atomic<std::uint64_t>& count)
        : lines_(std::move(lines)), count_(count)
    {
    }

    bool atEnd() override { return lines_->atEnd(); }

    void readLine(std::string& line) override
    {
        lines_->readLine(line);
        count_.store(count_.load(std::memory_order_relaxed) + line.size() + 1, std::memory_order_relaxed);
    }

private:
    std::unique_ptr<LineReader> lines_;
    std::atomic<std::uint64_t>& count_;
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

std::unique_ptr<LineReader> CommandLineFileSystem::openLines(const std::string& path)
{
    auto lines = files_.openLines(systemPath(path));
    if (bytesRead_ == nullptr)
        return lines;
    return std::make_unique<CountingLineReader>(std::move(lines), *bytesRead_);
}

void CommandLineFileSystem::appendToFile(const std::string& path, std::string_view bytes, bool& created)
{
    if (!isOutput(path)) {
        files_.appendToFile(path, bytes, created);
        return;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error(written < 0 ? std::strerror(errno) : "No space left on device");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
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
