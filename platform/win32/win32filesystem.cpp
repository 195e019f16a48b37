#include "platform/win32/win32filesystem.h"

#include <cstring>
#include <stdexcept>
#include <vector>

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

// Reads raw bytes: there is no text mode here to turn CR into CR LF or to stop at a Ctrl+Z.
class Win32LineReader : public LineReader {
public:
    Win32LineReader(HANDLE file, std::string path) : file_(file), path_(std::move(path)), buffer_(64 * 1024) {}

    bool atEnd() override { return !fill(); }

    void readLine(std::string& line) override
    {
        line.clear();
        while (fill()) {
            const char* start = buffer_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const auto* cr = static_cast<const char*>(std::memchr(start, '\r', available));
            const std::size_t taken = cr == nullptr ? available : static_cast<std::size_t>(cr - start);
            line.append(start, taken);
            begin_ += taken;
            if (cr == nullptr)
                continue;
            ++begin_;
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
        DWORD got = 0;
        if (!ReadFile(file_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr))
            throw std::runtime_error("Cannot read the file '" + path_ + "': " + systemReason());
        begin_ = 0;
        end_ = got;
        eof_ = got == 0;
        return got > 0;
    }

    Handle file_;
    std::string path_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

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

std::unique_ptr<LineReader> Win32FileSystem::openLines(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Cannot open the file '" + path + "': " + systemReason());
    return std::make_unique<Win32LineReader>(file, path);
}

void Win32FileSystem::appendToFile(const std::string& path, std::string_view bytes, bool& created)
{
    HANDLE handle = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        handle = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            created = true;
    }
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error(systemReason());
    Handle file(handle);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file.get(), data, chunk, &written, nullptr))
            throw std::runtime_error(systemReason());
        if (written == 0)
            throw std::runtime_error(systemReason(ERROR_DISK_FULL));
        data += written;
        left -= written;
    }
    if (!file.close())
        throw std::runtime_error(systemReason());
}

bool Win32FileSystem::sameFile(const std::string& a, const std::string& b)
{
    const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        // No access asked for: the test works on files that others hold open, and on folders.
        Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return !path.empty() && file.valid() && GetFileInformationByHandle(file.get(), &info) != 0;
    };
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    if (!identity(a, first) || !identity(b, second))
        return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh
           && first.nFileIndexLow == second.nFileIndexLow;
}

bool Win32FileSystem::isRegularFile(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    constexpr DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return fileAttributes(path, data) && (data.dwFileAttributes & notRegular) == 0;
}

}  // namespace brevund
