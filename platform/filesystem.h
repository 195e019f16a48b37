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
    // True for a file whose bytes written so far can be written over in place (a file of our own
    // that began empty, not a stream or a pipe).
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

// A conversion's output, from its first byte until it is complete. Where the path names a regular
// file or nothing, the bytes go to a new file in the same folder, and commit puts that file in place
// of whatever the path named: until then an old file stays as it was, and an output destroyed without
// commit removes its new file (so do SIGINT and SIGTERM where the program asks for it). An existing
// output that is no regular file (a device, a FIFO, standard output) is written through instead:
// commit closes it, and nothing is removed.
class PendingOutput : public OutputFile {
public:
    // Closes the file and puts it in place. Throws std::runtime_error with the system's reason; the
    // new file is then removed when the output is destroyed, and an old one stays as it was.
    virtual void commit() = 0;
};

// What a path names, links followed, so that a refusal can say what it is.
enum class FileKind {
    Missing,
    Regular,
    Empty,               // a regular file of no bytes
    Folder,
    Pipe,                // a FIFO, or an anonymous pipe reached through /dev/fd
    Device,
    Socket,
    Unreachable,         // the system cannot say: no access to a folder on the way
    EmptyStandardInput,  // standard input that ended before its first byte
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

    // The output of a conversion into path, opened before anything is written (see PendingOutput). A
    // symbolic link to a missing file is refused, never created through. Throws std::runtime_error
    // with the whole message: "Cannot delete the file '<path>': <reason>" where an old file is there
    // that the new one could not replace, else "Cannot write the file '<path>': <reason>".
    virtual std::unique_ptr<PendingOutput> openOutput(const std::string& path) = 0;

    // True when both paths name one existing file (two spellings, a symbolic or a hard link).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;

    // True only for a regular file (a link is not followed).
    virtual bool isRegularFile(const std::string& path) = 0;

    // What path names, links followed.
    virtual FileKind kindOf(const std::string& path)
    {
        const auto length = fileLength(path);
        return !length ? FileKind::Missing : *length == 0 ? FileKind::Empty : FileKind::Regular;
    }

    // True where the output openOutput(path) gives can be written over (OutputFile::canOverwrite): a
    // new file of its own. False where that is not known.
    virtual bool canOverwriteOutput(const std::string& /*path*/) { return false; }
};

// An output written through as it is (a device, a pipe, standard output): committing it closes it.
class WrittenThrough : public PendingOutput {
public:
    explicit WrittenThrough(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    void append(std::string_view bytes) override { file_->append(bytes); }
    void appendTaking(OutputBuffer& bytes) override { file_->appendTaking(bytes); }
    void close() override { file_->close(); }
    void commit() override { file_->close(); }

private:
    std::unique_ptr<OutputFile> file_;
};

}  // namespace brevund
