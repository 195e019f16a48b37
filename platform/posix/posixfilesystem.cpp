#include "platform/posix/posixfilesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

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
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

class PosixLineReader : public LineReader {
public:
    PosixLineReader(int fd, std::string path) : fd_(fd), path_(std::move(path)), buffer_(64 * 1024)
    {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            size_ = static_cast<std::size_t>(info.st_size);
    }

    bool atEnd() override { return !fill(); }

    void readLine(std::string& line) override
    {
        line.clear();
        while (fill()) {
            const char* start = buffer_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const auto* cr = static_cast<const char*>(std::memchr(start, '\r', available));
            if (cr == nullptr) {
                // A very long line: room for the rest of the file at once, instead of growing it by
                // doubling, each time touching fresh memory. Unused room is never touched.
                const std::size_t unread = size_ > consumed_ ? size_ - consumed_ : 0;
                if (line.size() > longLine && line.capacity() < line.size() + available + unread)
                    line.reserve(line.size() + available + unread);
                line.append(start, available);
                begin_ = end_;
                continue;
            }
            line.append(start, static_cast<std::size_t>(cr - start));
            begin_ += static_cast<std::size_t>(cr - start) + 1;
            // A line feed right after the carriage return belongs to the line end.
            if (fill() && buffer_[begin_] == '\n')
                ++begin_;
            return;
        }
    }

private:
    // True when at least one unread byte is buffered.
    bool fill()
    {
        if (begin_ < end_)
            return true;
        if (eof_)
            return false;
        ssize_t got;
        do {
            got = ::read(fd_.get(), buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            throw std::runtime_error("Cannot read the file '" + path_ + "': " + reason());
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
        consumed_ += end_;
        eof_ = got == 0;
        return got > 0;
    }

    FileDescriptor fd_;
    std::string path_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t size_ = 0;      // the file's length when it is a regular file
    std::size_t consumed_ = 0;  // bytes read from the file so far
    static constexpr std::size_t longLine = 1024 * 1024;
};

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

std::unique_ptr<LineReader> PosixFileSystem::openLines(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("Cannot open the file '" + path + "': " + reason());
    return std::make_unique<PosixLineReader>(fd, path);
}

void PosixFileSystem::appendToFile(const std::string& path, std::string_view bytes, bool& created)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            created = true;
    }
    if (fd < 0)
        throw std::runtime_error(reason());
    FileDescriptor file(fd);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.get(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error(written < 0 ? reason() : "No space left on device");
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (!file.close())
        throw std::runtime_error(reason());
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
