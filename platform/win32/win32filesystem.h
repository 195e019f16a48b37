// The file system of Windows, through the ANSI calls: paths are bytes in the ANSI code page.
#pragma once

#include <windows.h>

#include "platform/filesystem.h"

namespace brevund {

class Win32FileSystem : public FileSystem {
public:
    std::optional<std::uint64_t> fileLength(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    std::unique_ptr<InputFile> openForReading(const std::string& path) override;
    // A new file is moved over the old one with MoveFileExA; a read-only old file, or one another
    // program holds without leave to delete it, is refused before anything is written.
    std::unique_ptr<PendingOutput> openOutput(const std::string& path) override;
    // Compares the volume serial number and the file number: on Windows there are no inode numbers.
    bool sameFile(const std::string& a, const std::string& b) override;
    bool isRegularFile(const std::string& path) override;

    // An open handle (standard input or output) as a file of its own: a duplicate is read or written
    // and closed, the handle itself stays open. name is what a read failure reports. It may have been
    // read before, so it is read only forward (canReadAt is false).
    static std::unique_ptr<InputFile> readingHandle(HANDLE handle, const std::string& name);
    static std::unique_ptr<OutputFile> appendingHandle(HANDLE handle);
    // True when the open handle and path, or the two open handles, are one file.
    static bool isSameFile(HANDLE handle, const std::string& path);
    static bool isSameFile(HANDLE first, HANDLE second);
};

}  // namespace brevund
