#include "platform/win32/win32filesystem.h"

#include <cstring>
#include <stdexcept>

#include "platform/win32/win32error.h"

namespace brevund {

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now and reports whether the close succeeded.
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Reads raw bytes: there is no text mode here to turn CR LF into LF or to stop at a Ctrl+Z.
class Win32InputFile : public InputFile {
public:
    // rereadable: the file may be read again from a position, when it is a file on a disk.
    Win32InputFile(HANDLE file, std::string path, bool rereadable)
        : file_(file), path_(std::move(path)), disk_(rereadable && GetFileType(file) == FILE_TYPE_DISK)
    {
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        DWORD got = 0;
        if (!ReadFile(file_.get(), buffer, wanted(size), &got, nullptr)) {
            // The writer of a pipe closed its end: that is the end of the input, not a failure.
            if (GetLastError() == ERROR_BROKEN_PIPE)
                return 0;
            fail();
        }
        return got;
    }

    bool canReadAt() const override { return disk_; }

    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override
    {
        if (!disk_)
            return InputFile::readAt(offset, buffer, size);
        // A read at an offset moves the position of a synchronous handle: it is put back after.
        LARGE_INTEGER position{};
        if (!SetFilePointerEx(file_.get(), LARGE_INTEGER{}, &position, FILE_CURRENT))
            fail();
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        const bool read = ReadFile(file_.get(), buffer, wanted(size), &got, &at) != 0;
        const DWORD error = GetLastError();
        if (!SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN))
            fail();
        if (!read && error != ERROR_HANDLE_EOF)
            throw std::runtime_error("Cannot read the file '" + path_ + "': " + systemReason(error));
        return read ? got : 0;
    }

private:
    static DWORD wanted(std::size_t size) { return size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size); }
    [[noreturn]] void fail() const { throw std::runtime_error("Cannot read the file '" + path_ + "': " + systemReason()); }

    Handle file_;
    std::string path_;
    bool disk_;
};

// Appends are gathered into writes of a quarter megabyte, as on the other systems: fewer, larger writes
// take whole pages of the file at once.
class Win32OutputFile : public OutputFile {
public:
    static constexpr std::size_t gathered = 256 * 1024;

    // The room is taken once: growing it on the way would touch new pages more than once.
    explicit Win32OutputFile(HANDLE file) : file_(file) { pending_.reserve(gathered + 64 * 1024); }

    ~Win32OutputFile() override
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
        // The file pointer stays at the end, now the start.
        LARGE_INTEGER start{};
        if (!SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.get()))
            throw std::runtime_error(systemReason());
    }

    void close() override
    {
        writepending();
        if (file_.valid() && !file_.close())
            throw std::runtime_error(systemReason());
    }

private:
    // Writes what is gathered. On a failure what was not written is dropped, as a failed append's
    // bytes always were, so that it is reported once and not written again after it.
    void writepending()
    {
        try {
            writeall(pending_);
        } catch (const std::exception&) {
            pending_.clear();
            throw;
        }
        pending_.clear();
    }

    void writeall(std::string_view bytes)
    {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
            DWORD written = 0;
            if (!WriteFile(file_.get(), data, chunk, &written, nullptr))
                throw std::runtime_error(systemReason());
            if (written == 0)
                throw std::runtime_error(systemReason(ERROR_DISK_FULL));
            data += written;
            left -= written;
        }
    }

    Handle file_;
    std::string pending_;
};

HANDLE duplicate(HANDLE handle)
{
    HANDLE copy = INVALID_HANDLE_VALUE;
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw std::runtime_error(systemReason());
    return copy;
}

// Where a file lives: its volume's serial number and its number on that volume.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t indexHigh = 0;
    std::uint64_t indexLow = 0;
};

std::optional<FileIdentity> identity(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE || file == nullptr)
        return std::nullopt;
    // The 128-bit identifier first: it also answers for handles that the older call refuses (wine's
    // standard streams).
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        FileIdentity found{id.VolumeSerialNumber, 0, 0};
        std::memcpy(&found.indexLow, id.FileId.Identifier, sizeof found.indexLow);
        std::memcpy(&found.indexHigh, id.FileId.Identifier + sizeof found.indexLow, sizeof found.indexHigh);
        return found;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, 0, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> identity(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // No access asked for: the test works on files that others hold open, and on folders.
    Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return identity(file.get());
}

// True when both are known and the same. A volume serial of 0 is unknown (wine gives it for a standard
// stream); the file numbers alone decide then, erring towards a refusal, never towards overwriting.
bool sameIdentity(const std::optional<FileIdentity>& first, const std::optional<FileIdentity>& second)
{
    if (!first || !second)
        return false;
    const bool volumeKnown = first->volume != 0 && second->volume != 0;
    return (!volumeKnown || first->volume == second->volume) && first->indexHigh == second->indexHigh
           && first->indexLow == second->indexLow;
}

bool fileAttributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return !path.empty() && GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) != 0;
}

}  // namespace

std::optional<std::uint64_t> Win32FileSystem::fileLength(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!fileAttributes(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

void Win32FileSystem::deleteFile(const std::string& path)
{
    if (!DeleteFileA(path.c_str()))
        throw std::runtime_error("Cannot delete the file '" + path + "': " + systemReason());
}

std::unique_ptr<InputFile> Win32FileSystem::openForReading(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Cannot open the file '" + path + "': " + systemReason());
    return std::make_unique<Win32InputFile>(file, path, true);
}

std::unique_ptr<OutputFile> Win32FileSystem::openForAppending(const std::string& path, bool& created)
{
    // Write access, not append access alone, so that a failed conversion can cut the file back; no other
    // writer may open the file meanwhile, so writing from the end onwards appends.
    constexpr DWORD access = GENERIC_WRITE;
    HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        // CREATE_NEW never creates through a symbolic link: a link to a missing file ends here.
        handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
            const DWORD attributes = GetFileAttributesA(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
                throw std::runtime_error("it is a symbolic link to a missing file");
            SetLastError(ERROR_FILE_EXISTS);
        }
        if (handle != INVALID_HANDLE_VALUE)
            created = true;
    }
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error(systemReason());
    auto file = std::make_unique<Win32OutputFile>(handle);
    const LARGE_INTEGER none{};
    if (!SetFilePointerEx(handle, none, nullptr, FILE_END))
        throw std::runtime_error(systemReason());
    return file;
}

std::unique_ptr<InputFile> Win32FileSystem::readingHandle(HANDLE handle, const std::string& name)
{
    // A stream handed over may have been read before: it is read only forward.
    return std::make_unique<Win32InputFile>(duplicate(handle), name, false);
}

std::unique_ptr<OutputFile> Win32FileSystem::appendingHandle(HANDLE handle)
{
    return std::make_unique<Win32OutputFile>(duplicate(handle));
}

bool Win32FileSystem::sameFile(const std::string& a, const std::string& b)
{
    return sameIdentity(identity(a), identity(b));
}

bool Win32FileSystem::isSameFile(HANDLE handle, const std::string& path)
{
    return sameIdentity(identity(handle), identity(path));
}

bool Win32FileSystem::isSameFile(HANDLE first, HANDLE second)
{
    return sameIdentity(identity(first), identity(second));
}

bool Win32FileSystem::isRegularFile(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    constexpr DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return fileAttributes(path, data) && (data.dwFileAttributes & notRegular) == 0;
}

}  // namespace brevund
