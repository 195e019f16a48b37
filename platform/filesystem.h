// The file operations a conversion needs. Paths and file contents are bytes in the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/outputbuffer.h"

namespace brevund {

// A file open for reading from its start.
class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to size bytes into buffer and returns how many; 0 only at the end of the file.
    // Throws std::runtime_error with the system's reason on a read failure.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // True for a file that readAt can read again from any position (a regular file, not a pipe).
    virtual bool canReadAt() const { return false; }
    // Reads up to size bytes from offset into buffer without moving the position read goes on from;
    // returns how many, 0 only at the end of the file. Only where canReadAt: elsewhere it throws
    // std::logic_error. Throws std::runtime_error with the system's reason on a read failure.
    virtual std::size_t readAt(std::uint64_t /*offset*/, char* /*buffer*/, std::size_t /*size*/)
    {
        throw std::logic_error("this file cannot be read from a position");
    }
};

// A file open for appending, held open until close or destruction.
class OutputFile {
public:
    virtual ~OutputFile() = default;  // closes, ignoring a failure
    // Writes all of bytes at the end of the file. Throws std::runtime_error with the system's reason.
    virtual void append(std::string_view bytes) = 0;
    // The same for bytes held in a buffer, which the file may keep instead of copying them: bytes comes
    // back empty, perhaps holding the memory of a buffer appended earlier.
    virtual void appendTaking(OutputBuffer& bytes)
    {
        append(bytes.view());
        bytes.clear();
    }
    // Cuts the file back to no bytes, for a failed conversion into a file that was found empty.
    // Throws std::runtime_error with the system's reason.
    virtual void empty() = 0;
    // True for a file whose bytes written so far can be written over in place (a regular file, not a
    // stream or a pipe).
    virtual bool canOverwrite() const { return false; }
    // Writes bytes over the file's bytes from offset, after the appends so far have reached the file;
    // they must lie within the file, so its length stays. Only where canOverwrite: elsewhere it throws
    // std::logic_error. Throws std::runtime_error with the system's reason.
    virtual void overwrite(std::uint64_t /*offset*/, std::string_view /*bytes*/)
    {
        throw std::logic_error("this file cannot be written over");
    }
    // Closes the file; a write failure that shows only now is thrown as std::runtime_error.
    virtual void close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Length in bytes of a regular file; nullopt when it cannot be read (missing, a folder, no access).
    virtual std::optional<std::uint64_t> fileLength(const std::string& path) = 0;

    // Throws std::runtime_error with the system's reason when the file cannot be deleted.
    virtual void deleteFile(const std::string& path) = 0;

    // Throws std::runtime_error ("Cannot open the file '<path>': <reason>") when it cannot be opened.
    virtual std::unique_ptr<InputFile> openForReading(const std::string& path) = 0;

    // Opens path for appending, creating it when missing; a symbolic link to a missing file is refused
    // ("it is a symbolic link to a missing file"), never created through. Sets created when this call
    // created the file. Throws std::runtime_error with the system's reason on failure.
    virtual std::unique_ptr<OutputFile> openForAppending(const std::string& path, bool& created) = 0;

    // True when both paths name one existing file (two spellings, a symbolic or a hard link).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;

    // True only for a regular file (a link is not followed).
    virtual bool isRegularFile(const std::string& path) = 0;

    // True where the file openForAppending(path) gives can be written over (OutputFile::canOverwrite):
    // a regular file, or nothing yet, which it creates as one. False where that is not known.
    virtual bool canOverwriteOutput(const std::string& /*path*/) { return false; }
};

}  // namespace brevund
