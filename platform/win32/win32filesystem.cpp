#include "platform/win32/win32filesystem.h"

#include <atomic>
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
    // overwritable: a file of our own that began empty, whose bytes may be written over.
    Win32OutputFile(HANDLE file, bool overwritable) : file_(file), overwritable_(overwritable)
    {
        pending_.reserve(gathered + 64 * 1024);
    }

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

    bool canOverwrite() const override { return overwritable_; }

    void overwrite(std::uint64_t offset, std::string_view bytes) override
    {
        if (!overwritable_)
            throw std::logic_error("this file cannot be written over");
        writepending();
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file_.get(), &size))
            throw std::runtime_error(systemReason());
        const auto length = static_cast<std::uint64_t>(size.QuadPart);
        if (offset > length || bytes.size() > length - offset)
            throw std::runtime_error("the bytes to write over lie beyond the end of the file");
        // Written at the offset, the file pointer goes back to the end for the appends after.
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN))
            throw std::runtime_error(systemReason());
        writeall(bytes);
        if (!SetFilePointerEx(file_.get(), LARGE_INTEGER{}, nullptr, FILE_END))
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
    bool overwritable_;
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

// The new file of an output, beside its final path, which commit moves over that path.
class NewFileOutput : public PendingOutput {
public:
    NewFileOutput(HANDLE file, std::string name, std::string path)
        : file_(file, true), name_(std::move(name)), path_(std::move(path))
    {
    }
    ~NewFileOutput() override
    {
        if (committed_)
            return;
        try {
            file_.close();
        } catch (const std::exception&) {
            // The file goes all the same.
        }
        DeleteFileA(name_.c_str());
    }
    NewFileOutput(const NewFileOutput&) = delete;
    NewFileOutput& operator=(const NewFileOutput&) = delete;

    void append(std::string_view bytes) override { file_.append(bytes); }
    bool canOverwrite() const override { return true; }
    void overwrite(std::uint64_t offset, std::string_view bytes) override { file_.overwrite(offset, bytes); }
    void close() override { file_.close(); }
    void commit() override
    {
        file_.close();
        if (!MoveFileExA(name_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING))
            throw std::runtime_error(systemReason());
        committed_ = true;
    }

private:
    Win32OutputFile file_;
    std::string name_;  // the new file
    std::string path_;  // where it goes
    bool committed_ = false;
};

// A name for the new file of path: in the same folder, and not used by another output of this process.
std::string newFileName(const std::string& path)
{
    static std::atomic<unsigned> made{0};
    const auto slash = path.find_last_of("/\\:");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(nameStart).substr(0, 200);
    return path.substr(0, nameStart) + "." + name + "." + std::to_string(GetCurrentProcessId()) + "-"
           + std::to_string(++made) + ".tmp";
}

std::runtime_error cannotWrite(const std::string& path, const std::string& why)
{
    return std::runtime_error("Cannot write the file '" + path + "': " + why);
}

// Why an old file cannot be replaced, where that can be known before anything is written: read-only,
// or held open by a program that lets nobody delete it. Empty when it can.
std::string whyNotReplaceable(const std::string& path, DWORD attributes)
{
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return systemReason(ERROR_ACCESS_DENIED);
    Handle probe(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return probe.valid() ? std::string() : systemReason();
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

std::unique_ptr<PendingOutput> Win32FileSystem::openOutput(const std::string& path)
{
    // What is there: a file on a disk is replaced, anything else (NUL, CON, a pipe) written through.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    Handle existing(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const DWORD openError = GetLastError();
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (existing.valid() && (folder || GetFileType(existing.get()) != FILE_TYPE_DISK)) {
        const HANDLE through = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (through == INVALID_HANDLE_VALUE)
            throw cannotWrite(path, systemReason());
        return std::make_unique<WrittenThrough>(std::make_unique<Win32OutputFile>(through, false));
    }
    const bool exists = existing.valid();
    if (!exists && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        throw cannotWrite(path, "it is a symbolic link to a missing file");
    if (!exists && openError != ERROR_FILE_NOT_FOUND && openError != ERROR_PATH_NOT_FOUND)
        throw cannotWrite(path, systemReason(openError));
    const bool oldFile = exists && fileLength(path).value_or(0) > 0;
    if (exists) {
        const std::string why = whyNotReplaceable(path, attributes);
        if (!why.empty()) {
            if (oldFile)
                throw std::runtime_error("Cannot delete the file '" + path + "': " + why);
            throw cannotWrite(path, why);
        }
    }
    for (;;) {
        std::string name = newFileName(path);
        // No other writer meanwhile, so writing from the end onwards appends.
        const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return std::make_unique<NewFileOutput>(file, std::move(name), path);
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS)
            continue;  // left by a program of the same number that was ended: another name
        if (oldFile)
            throw std::runtime_error("Cannot delete the file '" + path + "': " + systemReason(error));
        throw cannotWrite(path, systemReason(error));
    }
}

std::unique_ptr<InputFile> Win32FileSystem::readingHandle(HANDLE handle, const std::string& name)
{
    // A stream handed over may have been read before: it is read only forward.
    return std::make_unique<Win32InputFile>(duplicate(handle), name, false);
}

std::unique_ptr<OutputFile> Win32FileSystem::appendingHandle(HANDLE handle)
{
    return std::make_unique<Win32OutputFile>(duplicate(handle), false);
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
