// The file system as txt2pdf sees it: "-" names standard input or standard output, every other path
// goes to the system's file system, and the input read so far can be counted for the progress line.
#pragma once

#include <atomic>
#include <cstdint>

#include "cli/standardstreams.h"
#include "platform/filesystem.h"

namespace brevund {

class CommandLineFileSystem : public FileSystem {
public:
    // readsStandardInput: "-" is this conversion's INPUT; writesStandardOutput: "-" is its OUTPUT.
    // bytesRead, when given, grows with every byte read from the input; only the thread of this
    // conversion may read through it.
    CommandLineFileSystem(FileSystem& files, bool readsStandardInput, bool writesStandardOutput,
                          std::atomic<std::uint64_t>* bytesRead = nullptr)
        : files_(files), readsStandardInput_(readsStandardInput), writesStandardOutput_(writesStandardOutput),
          bytesRead_(bytesRead)
    {
    }

    // For standard input: the length of a file behind it, or else the bytes waiting in it, which
    // waits for the first byte or the end (0, an empty input) without taking anything.
    std::optional<std::uint64_t> fileLength(const std::string& path) override;
    // Standard output is no file to delete.
    void deleteFile(const std::string& path) override;
    // Standard input is read from its descriptor as it is: a pipe, a file or a socket.
    std::unique_ptr<InputFile> openForReading(const std::string& path) override;
    // Standard output is written through as it is.
    std::unique_ptr<PendingOutput> openOutput(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    bool isRegularFile(const std::string& path) override;
    // Standard input that holds no bytes is empty, whatever is behind it (a pipe, /dev/null, a file).
    FileKind kindOf(const std::string& path) override;
    // Standard output is never written over.
    bool canOverwriteOutput(const std::string& path) override;

private:
    bool isInput(const std::string& path) const;
    bool isOutput(const std::string& path) const;
    // The standard stream that path stands for here, if any.
    std::optional<StandardStream> streamOf(const std::string& path) const;

    FileSystem& files_;
    bool readsStandardInput_;
    bool writesStandardOutput_;
    std::atomic<std::uint64_t>* bytesRead_;
};

}  // namespace brevund
