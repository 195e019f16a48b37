#include "platform/posix/posixfilesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brevund {

namespace {

std::string reason() { return std::strerror(errno); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a delayed write error shows here).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

class PosixInputFile : public InputFile {
public:
    // rereadable: the file may be read again from a position, when it is a regular file.
    PosixInputFile(int fd, std::string path, bool rereadable) : fd_(fd), path_(std::move(path))
    {
        struct stat status {};
        regular_ = rereadable && ::fstat(fd_.get(), &status) == 0 && S_ISREG(status.st_mode);
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        return checked([&] { return ::read(fd_.get(), buffer, size); });
    }

    bool canReadAt() const override { return regular_; }

    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override
    {
        if (!regular_)
            return InputFile::readAt(offset, buffer, size);
        return checked([&] { return ::pread(fd_.get(), buffer, size, static_cast<off_t>(offset)); });
    }

private:
    template <typename Read>
    std::size_t checked(Read read)
    {
        ssize_t got;
        do {
            got = read();
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            throw std::runtime_error("Cannot read the file '" + path_ + "': " + reason());
        return static_cast<std::size_t>(got);
    }

    FileDescriptor fd_;
    std::string path_;
    bool regular_;
};

// Appends are gathered into writes of a quarter megabyte: a file system takes whole pages of a large
// write for less than the same bytes in writes of a few dozen kilobytes, which end inside a page.
class PosixOutputFile : public OutputFile {
public:
    static constexpr std::size_t gathered = 256 * 1024;

    // The room is taken once: growing it on the way would touch new pages more than once.
    explicit PosixOutputFile(int fd) : fd_(fd) { pending_.reserve(gathered + 64 * 1024); }

    ~PosixOutputFile() override
    {
        try {
            writepending();
        } catch (const std::exception&) {
            // Closing without close: a failure has no one left to hear it.
        }
    }

    void append(std::string_view bytes) override
    {
        pending_.append(bytes);
        if (pending_.size() >= gathered)
            writepending();
    }

    void empty() override
    {
        pending_.clear();
        if (::ftruncate(fd_.get(), 0) != 0)
            throw std::runtime_error(reason());
    }

    void close() override
    {
        writepending();
        if (!fd_.close())
            throw std::runtime_error(reason());
    }

private:
    // Writes what is gathered. On a failure what was not written is dropped, as a failed append's
    // bytes always were, so that it is reported once and not written again after it.
    void writepending()
    {
        const char* data = pending_.data();
        std::size_t left = pending_.size();
        while (left > 0) {
            const ssize_t written = ::write(fd_.get(), data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                const std::string failure = written < 0 ? reason() : "No space left on device";
                pending_.clear();
                throw std::runtime_error(failure);
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        pending_.clear();
    }

    FileDescriptor fd_;
    std::string pending_;
};

bool isSymbolicLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::optional<std::uint64_t> PosixFileSystem::fileLength(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

void PosixFileSystem::deleteFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        throw std::runtime_error("Cannot delete the file '" + path + "': " + reason());
}

std::unique_ptr<InputFile> PosixFileSystem::openForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("Cannot open the file '" + path + "': " + reason());
    return std::make_unique<PosixInputFile>(fd, path, true);
}

std::unique_ptr<OutputFile> PosixFileSystem::openForAppending(const std::string& path, bool& created)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL never creates through a symbolic link: a link to a missing file ends here with EEXIST.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST && isSymbolicLink(path))
            throw std::runtime_error("it is a symbolic link to a missing file");
        if (fd >= 0)
            created = true;
    }
    if (fd < 0)
        throw std::runtime_error(reason());
    return std::make_unique<PosixOutputFile>(fd);
}

namespace {

int duplicate(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        throw std::runtime_error(reason());
    return copy;
}

}  // namespace

std::unique_ptr<InputFile> PosixFileSystem::readingDescriptor(int fd, const std::string& name)
{
    // A stream handed over may have been read before: it is read only forward.
    return std::make_unique<PosixInputFile>(duplicate(fd), name, false);
}

std::unique_ptr<OutputFile> PosixFileSystem::appendingDescriptor(int fd)
{
    return std::make_unique<PosixOutputFile>(duplicate(fd));
}

bool PosixFileSystem::sameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool PosixFileSystem::isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace brevund
