#include "platform/posix/posixfilesystem.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/posix/pendingfiles.h"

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
// write for less than the same bytes in writes of a few dozen kilobytes, which end inside a page. The
// buffers handed over are kept as they are and written together, so no byte is copied on the way; their
// memory goes back to the writer with its next append.
class PosixOutputFile : public OutputFile {
public:
    static constexpr std::size_t gathered = 256 * 1024;
    static constexpr std::size_t mostParts = 64;  // well within every system's limit on one gathered write

    // overwritable: a file of our own that began empty, whose bytes may be written over.
    PosixOutputFile(int fd, bool overwritable) : fd_(fd), overwritable_(overwritable) {}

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
        OutputBuffer part = spare(bytes.size());
        part.append(bytes);
        add(std::move(part));
    }

    void appendTaking(OutputBuffer& bytes) override
    {
        OutputBuffer part = spare(bytes.capacity());
        part.swap(bytes);
        add(std::move(part));
    }

    bool canOverwrite() const override { return overwritable_; }

    void overwrite(std::uint64_t offset, std::string_view bytes) override
    {
        if (!canOverwrite())
            throw std::logic_error("this file cannot be written over");
        writepending();
        struct stat info {};
        if (::fstat(fd_.get(), &info) != 0)
            throw std::runtime_error(reason());
        if (offset > static_cast<std::uint64_t>(info.st_size) || bytes.size() > static_cast<std::uint64_t>(info.st_size) - offset)
            throw std::runtime_error("the bytes to write over lie beyond the end of the file");
        // On a file opened for appending, pwrite would append: the flag is off while it writes.
        const int flags = ::fcntl(fd_.get(), F_GETFL);
        if (flags < 0 || ::fcntl(fd_.get(), F_SETFL, flags & ~O_APPEND) != 0)
            throw std::runtime_error(reason());
        std::size_t done = 0;
        int failure = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                                             static_cast<off_t>(offset + done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failure = written < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        if (::fcntl(fd_.get(), F_SETFL, flags) != 0 && failure == 0)
            failure = errno;
        if (failure != 0)
            throw std::runtime_error(std::strerror(failure));
    }

    void close() override
    {
        writepending();
        if (!fd_.close())
            throw std::runtime_error(reason());
    }

private:
    // An empty buffer, with the memory of a part written already where there is one.
    OutputBuffer spare(std::size_t capacity)
    {
        OutputBuffer part;
        if (!spare_.empty()) {
            part.swap(spare_.back());
            spare_.pop_back();
        } else {
            part.reserve(capacity);
        }
        return part;
    }

    void add(OutputBuffer&& part)
    {
        pendingsize_ += part.size();
        parts_.push_back(std::move(part));
        if (pendingsize_ >= gathered || parts_.size() == mostParts)
            writepending();
    }

    // Writes what is gathered. On a failure what was not written is dropped, as a failed append's
    // bytes always were, so that it is reported once and not written again after it.
    void writepending()
    {
        std::array<iovec, mostParts> vectors{};
        std::size_t count = 0;
        for (OutputBuffer& part : parts_)
            if (!part.empty())
                vectors[count++] = iovec{part.data(), part.size()};
        iovec* next = vectors.data();
        while (count > 0) {
            const ssize_t written = ::writev(fd_.get(), next, static_cast<int>(count));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                const std::string failure = written < 0 ? reason() : "No space left on device";
                dropPending();
                throw std::runtime_error(failure);
            }
            // Past the parts written whole, and into the part written in part.
            auto left = static_cast<std::size_t>(written);
            while (count > 0 && left >= next->iov_len) {
                left -= next->iov_len;
                ++next;
                --count;
            }
            if (count > 0) {
                next->iov_base = static_cast<char*>(next->iov_base) + left;
                next->iov_len -= left;
            }
        }
        dropPending();
    }

    void dropPending()
    {
        for (OutputBuffer& part : parts_) {
            part.clear();
            spare_.push_back(std::move(part));
        }
        parts_.clear();
        pendingsize_ = 0;
    }

    FileDescriptor fd_;
    bool overwritable_;
    std::vector<OutputBuffer> parts_;  // appended, not yet written, in order
    std::vector<OutputBuffer> spare_;  // written parts, their memory kept for the next appends
    std::size_t pendingsize_ = 0;
};

bool isSymbolicLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// True where path reaches its file through a link of the process file system, as /dev/stdout and
// /dev/fd/1 do: the file is one a process holds open, written through whatever it is, never replaced.
bool reachesAnOpenFile(const std::string& path)
{
#ifdef __linux__
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {  // the system's own limit on links in a row
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return false;
        struct statfs folder {};
        if (::statfs(folderOf(at).c_str(), &folder) == 0 && folder.f_type == PROC_SUPER_MAGIC)
            return true;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            return false;
        const std::string next(target, static_cast<std::size_t>(length));
        at = next.front() == '/' ? next : folderOf(at) + "/" + next;
    }
#else
    (void)path;
#endif
    return false;
}

// The new file of an output, beside its final path, which commit renames over that path.
class NewFileOutput : public PendingOutput {
public:
    NewFileOutput(int fd, std::string name, std::string path, PendingFile pending)
        : file_(fd, true), name_(std::move(name)), path_(std::move(path)), pending_(std::move(pending))
    {
    }
    ~NewFileOutput() override
    {
        if (!committed_)
            ::unlink(name_.c_str());
        pending_.release();
    }
    NewFileOutput(const NewFileOutput&) = delete;
    NewFileOutput& operator=(const NewFileOutput&) = delete;

    void append(std::string_view bytes) override { file_.append(bytes); }
    void appendTaking(OutputBuffer& bytes) override { file_.appendTaking(bytes); }
    bool canOverwrite() const override { return true; }
    void overwrite(std::uint64_t offset, std::string_view bytes) override { file_.overwrite(offset, bytes); }
    void close() override { file_.close(); }
    void commit() override
    {
        file_.close();
        if (::rename(name_.c_str(), path_.c_str()) != 0)
            throw std::runtime_error(reason());
        committed_ = true;
        pending_.release();
    }

private:
    PosixOutputFile file_;
    std::string name_;  // the new file
    std::string path_;  // where it goes
    PendingFile pending_;  // removed on SIGINT and SIGTERM until it is in place
    bool committed_ = false;
};

// A name for the new file of path: in the same folder, hidden, and not used by another output of
// this process.
std::string newFileName(const std::string& path)
{
    static std::atomic<unsigned> made{0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Room for what is added within the longest name a folder takes.
    std::string name = path.substr(folder.size()).substr(0, 200);
    return folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".tmp";
}

std::runtime_error cannotWrite(const std::string& path, const std::string& why)
{
    return std::runtime_error("Cannot write the file '" + path + "': " + why);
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

std::unique_ptr<PendingOutput> PosixFileSystem::openOutput(const std::string& path)
{
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        throw cannotWrite(path, reason());
    if (exists && (!S_ISREG(info.st_mode) || reachesAnOpenFile(path))) {
        // A device, a FIFO, an open file or a folder (which the open refuses) is written through.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            throw cannotWrite(path, reason());
        return std::make_unique<WrittenThrough>(std::make_unique<PosixOutputFile>(fd, false));
    }
    if (!exists && isSymbolicLink(path))
        throw cannotWrite(path, "it is a symbolic link to a missing file");
    // The old file stays where the new one could not take its place, as where it cannot be deleted.
    const auto cannotReplace = [&](int error) {
        if (exists && info.st_size > 0)
            return std::runtime_error("Cannot delete the file '" + path + "': " + std::strerror(error));
        return cannotWrite(path, std::strerror(error));
    };
    // In a sticky folder (/tmp) only the owners of the file and the folder may replace the file: the
    // rename would fail at the end, so the refusal comes first.
    struct stat folder {};
    const uid_t user = ::geteuid();
    if (exists && user != 0 && ::stat(folderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0
        && info.st_uid != user && folder.st_uid != user)
        throw cannotReplace(EPERM);
    for (;;) {
        std::string name = newFileName(path);
        PendingFile pending(name);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::make_unique<NewFileOutput>(fd, std::move(name), path, std::move(pending));
        const int failure = errno;
        if (failure == EEXIST)
            continue;  // left by a program of the same number that was killed: another name
        throw cannotReplace(failure);
    }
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
    return std::make_unique<PosixOutputFile>(duplicate(fd), false);
}

bool PosixFileSystem::sameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool PosixFileSystem::canOverwriteOutput(const std::string& path)
{
    // A regular file is replaced by a new one, and a missing one made new; the rest is written through.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) && !reachesAnOpenFile(path);
    return errno == ENOENT;
}

FileKind PosixFileSystem::kindOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreachable;
    if (S_ISREG(info.st_mode))
        return info.st_size == 0 ? FileKind::Empty : FileKind::Regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(info.st_mode))
        return FileKind::Pipe;
    if (S_ISSOCK(info.st_mode))
        return FileKind::Socket;
    return FileKind::Device;
}

bool PosixFileSystem::isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace brevund
