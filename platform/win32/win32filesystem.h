// The file system of Windows, through the ANSI calls: paths are bytes in the ANSI code page.
#pragma once

#include "platform/filesystem.h"

namespace brevund {

class Win32FileSystem : public FileSystem {
public:
    std::optional<std::uint64_t> fileLength(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    std::unique_ptr<LineReader> openLines(const std::string& path) override;
    void appendToFile(const std::string& path, std::string_view bytes, bool& created) override;
    // Compares the volume serial number and the file index: on Windows there are no inode numbers.
    bool sameFile(const std::string& a, const std::string& b) override;
    bool isRegularFile(const std::string& path) override;
};

}  // namespace brevund
