// The file system as the default reading sees it: the reading passes over its input more than once, so
// an input that can be read only once (standard input, a pipe) is copied at its first opening into a
// temporary file without a name that every pass reads. A regular file is opened anew for each pass.
#pragma once

#include <cstdio>

#include "platform/filesystem.h"

namespace brevund {

class RereadableFiles : public FileSystem {
public:
    RereadableFiles(FileSystem& files, std::string input) : files_(files), input_(std::move(input)) {}
    ~RereadableFiles() override;
    RereadableFiles(const RereadableFiles&) = delete;
    RereadableFiles& operator=(const RereadableFiles&) = delete;

    // Once the input is copied, its length is the copy's.
    std::optional<std::uint64_t> fileLength(const std::string& path) override;
    void deleteFile(const std::string& path) override { files_.deleteFile(path); }
    // Throws std::runtime_error when the input cannot be read or the copy cannot be written.
    std::unique_ptr<InputFile> openForReading(const std::string& path) override;
    std::unique_ptr<PendingOutput> openOutput(const std::string& path) override { return files_.openOutput(path); }
    bool canOverwriteOutput(const std::string& path) override { return files_.canOverwriteOutput(path); }
    bool sameFile(const std::string& a, const std::string& b) override { return files_.sameFile(a, b); }
    bool isRegularFile(const std::string& path) override { return files_.isRegularFile(path); }

    struct Replaced {
        std::uint64_t count = 0;  // bytes replaced
        std::uint64_t first = 0;  // the copy's offset of the first U+FFFD that stands for one
    };
    // Makes the input's copy its text decoded from encoding into UTF-8, with U+FFFD for each byte that
    // is not valid there; every later pass reads that copy, as UTF-8. Throws as copyInput does.
    Replaced decodeInputReplacing(const std::string& encoding);

private:
    void copyInput();


    FileSystem& files_;
    std::string input_;
    std::FILE* copy_ = nullptr;  // the copy of an input that is no regular file, once made
    std::uint64_t copyLength_ = 0;
};

}  // namespace brevund
