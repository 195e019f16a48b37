/*
 * Lets the path standardStream stand for standard input or standard output when the command line
 * enables them, and passes every other path to files_. Each operation checks for the two streams
 * first and handles them itself: output is never deleted, input takes its length from
 * waitingStandardInput, and same-file checks compare a stream against a path or another stream.
 * When bytesRead_ is set, each file opened for reading is wrapped so that its sequential reads add
 * to that counter.
 */
#include "cli/commandlinefilesystem.h"

#include <stdexcept>

#include "cli/options.h"
#include "cli/standardstreams.h"

namespace brevund {

namespace {

// Counts the bytes read. Only this file's thread writes the count, so a plain store does, without
// the locked instruction of an addition from several threads.
class CountingInputFile : public InputFile {
public:
    // The counter is held by reference, so it must outlive the file.
    CountingInputFile(std::unique_ptr<InputFile> file, std::atomic<std::uint64_t>& count)
        : file_(std::move(file)), count_(count)
    {
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t got = file_->read(buffer, size);
        // A relaxed load and store: other threads may read the count, but only this one changes
        // it.
        count_.store(count_.load(std::memory_order_relaxed) + got, std::memory_order_relaxed);
        return got;
    }

    // Reading a part again is no progress: it is not counted.
    bool canReadAt() const override { return file_->canReadAt(); }
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override
    {
        return file_->readAt(offset, buffer, size);
    }

private:
    std::unique_ptr<InputFile> file_;
    std::atomic<std::uint64_t>& count_;
};

}  // namespace

bool CommandLineFileSystem::isInput(const std::string& path) const
{
    // Both the flag and the path must match; with standard input off, the same path names an
    // ordinary file.
    return readsStandardInput_ && path == standardStream;
}

bool CommandLineFileSystem::isOutput(const std::string& path) const
{
    return writesStandardOutput_ && path == standardStream;
}

std::optional<StandardStream> CommandLineFileSystem::streamOf(const std::string& path) const
{
    if (isInput(path))
        return StandardStream::Input;
    if (isOutput(path))
        return StandardStream::Output;
    return std::nullopt;
}

std::optional<std::uint64_t> CommandLineFileSystem::fileLength(const std::string& path)
{
    if (isInput(path))
        return waitingStandardInput();
    // Standard output has no length to report.
    if (isOutput(path))
        return std::nullopt;
    return files_.fileLength(path);
}

void CommandLineFileSystem::deleteFile(const std::string& path)
{
    // Standard output is never deleted; every other path is passed on.
    if (!isOutput(path))
        files_.deleteFile(path);
}

std::unique_ptr<InputFile> CommandLineFileSystem::openForReading(const std::string& path)
{
    auto file = isInput(path) ? openStandardInput(path) : files_.openForReading(path);
    if (bytesRead_ == nullptr)
        return file;
    return std::make_unique<CountingInputFile>(std::move(file), *bytesRead_);
}

std::unique_ptr<PendingOutput> CommandLineFileSystem::openOutput(const std::string& path)
{
    // Standard output is wrapped in WrittenThrough, while files go to files_'s own output.
    if (isOutput(path))
        return std::make_unique<WrittenThrough>(openStandardOutput());
    return files_.openOutput(path);
}

bool CommandLineFileSystem::sameFile(const std::string& a, const std::string& b)
{
    // "-" as both the input and the output: standard input against standard output.
    if (a == standardStream && b == standardStream && readsStandardInput_ && writesStandardOutput_)
        return isSameFile(files_, StandardStream::Input, StandardStream::Output);
    // When just one side is a stream, that stream is compared against the other path.
    const auto first = streamOf(a), second = streamOf(b);
    if (first && second)
        return isSameFile(files_, *first, *second);
    if (first)
        return isSameFile(files_, *first, b);
    if (second)
        return isSameFile(files_, *second, a);
    return files_.sameFile(a, b);
}

FileKind CommandLineFileSystem::kindOf(const std::string& path)
{
    if (!isInput(path))
        return files_.kindOf(path);
    const auto waiting = waitingStandardInput();
    // No count from waitingStandardInput reports the input as a Folder, 0 as EmptyStandardInput,
    // and any other count as Regular.
    if (!waiting)
        return FileKind::Folder;
    return *waiting == 0 ? FileKind::EmptyStandardInput : FileKind::Regular;
}

bool CommandLineFileSystem::canOverwriteOutput(const std::string& path)
{
    // Standard output never counts as output that can be overwritten, nor as a regular file.
    return !isOutput(path) && files_.canOverwriteOutput(path);
}

bool CommandLineFileSystem::isRegularFile(const std::string& path)
{
    return !isOutput(path) && files_.isRegularFile(path);
}

}  // namespace brevund
