// The file system of a POSIX system.
#pragma once

#include "platform/filesystem.h"

namespace brevund {

class PosixFileSystem : public FileSystem {
public:
    std::optional<std::uint64_t> fileLength(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    std::unique_ptr<InputFile> openForReading(const std::string& path) override;
    std::unique_ptr<PendingOutput> openOutput(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    bool isRegularFile(const std::string& path) override;
    FileKind kindOf(const std::string& path) override;
    bool canOverwriteOutput(const std::string& path) override;

    // An open descriptor (standard input or output) as a file of its own: a duplicate is read or
    // written and closed, the descriptor itself stays open. name is what a read failure reports. It may
    // have been read before, so it is read only forward (canReadAt is false).
    static std::unique_ptr<InputFile> readingDescriptor(int fd, const std::string& name);
    static std::unique_ptr<OutputFile> appendingDescriptor(int fd);
};

}  // namespace brevund
