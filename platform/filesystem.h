// The file operations a conversion needs. Paths and file contents are bytes in the ANSI code page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brevund {

// Reads a text file line by line. A line ends at CR LF or at a CR alone; a lone LF is part of the line.
class LineReader {
public:
    virtual ~LineReader() = default;
    virtual bool atEnd() = 0;
    // Replaces line with the next line, without its line end. Throws std::runtime_error on a read failure.
    virtual void readLine(std::string& line) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Length in bytes of a regular file; nullopt when it cannot be read (missing, a folder, no access).
    virtual std::optional<std::uint64_t> fileLength(const std::string& path) = 0;

    // Throws std::runtime_error with the system's reason when the file cannot be deleted.
    virtual void deleteFile(const std::string& path) = 0;

    // Throws std::runtime_error with the system's reason when the file cannot be opened.
    virtual std::unique_ptr<LineReader> openLines(const std::string& path) = 0;

    // Opens path for appending (creating it when missing), writes bytes and closes it. Sets created
    // as soon as the call has created the file, also when writing then fails. Throws
    // std::runtime_error with the system's reason on failure.
    virtual void appendToFile(const std::string& path, std::string_view bytes, bool& created) = 0;

    // True when both paths name one existing file (two spellings, a symbolic or a hard link).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;

    // True only for a regular file (a link is not followed).
    virtual bool isRegularFile(const std::string& path) = 0;
};

}  // namespace brevund
