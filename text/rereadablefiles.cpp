#include "text/rereadablefiles.h"

#include "text/decoder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brevund {

namespace {

// One pass over the copy, from its start: positioned reads, so passes never share a file offset.
class CopyReader : public InputFile {
public:
    explicit CopyReader(int fd) : fd_(fd) {}

    std::size_t read(char* buffer, std::size_t size) override
    {
        ssize_t got;
        do {
            got = ::pread(fd_, buffer, size, offset_);
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            throw std::runtime_error(std::string("Cannot read the copy of the input: ") + std::strerror(errno));
        offset_ += got;
        return static_cast<std::size_t>(got);
    }

private:
    int fd_;
    off_t offset_ = 0;
};

// A file in $TMPDIR (else /tmp) whose name is gone at once: nothing is left behind, whatever happens.
std::FILE* unnamedTemporaryFile()
{
    const char* variable = std::getenv("TMPDIR");
    const std::string dir = variable != nullptr && *variable != '\0' ? variable : "/tmp";
    std::string name = dir + "/txt2pdf-input-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w+b");
    if (file == nullptr) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0) {
            ::unlink(name.c_str());
            ::close(fd);
        }
        throw std::runtime_error("Cannot make a temporary copy of the input in '" + dir + "': " + reason);
    }
    ::unlink(name.c_str());
    return file;
}

// Appends bytes to the temporary copy; nothing flushes it.
void writeCopy(std::FILE* copy, std::string_view bytes)
{
    const bool written = bytes.empty() ? std::fflush(copy) == 0 : std::fwrite(bytes.data(), 1, bytes.size(), copy) == bytes.size();
    if (!written)
        throw std::runtime_error(std::string("Cannot write the temporary copy of the input: ") + std::strerror(errno));
}

}  // namespace

RereadableFiles::~RereadableFiles()
{
    if (copy_ != nullptr)
        std::fclose(copy_);  // the temporary file has no name and goes with its last descriptor
}

std::optional<std::uint64_t> RereadableFiles::fileLength(const std::string& path)
{
    if (copy_ != nullptr && path == input_)
        return copyLength_;
    return files_.fileLength(path);
}

std::unique_ptr<InputFile> RereadableFiles::openForReading(const std::string& path)
{
    if (path != input_ || (copy_ == nullptr && files_.isRegularFile(path)))
        return files_.openForReading(path);
    if (copy_ == nullptr)
        copyInput();
    return std::make_unique<CopyReader>(fileno(copy_));
}

void RereadableFiles::copyInput()
{
    const auto input = files_.openForReading(input_);  // read once, counted as it is read
    std::FILE* copy = unnamedTemporaryFile();
    std::vector<char> block(256 * 1024);
    std::uint64_t length = 0;
    try {
        for (std::size_t got; (got = input->read(block.data(), block.size())) > 0; length += got)
            writeCopy(copy, {block.data(), got});
        writeCopy(copy, {});
    } catch (...) {
        std::fclose(copy);
        throw;
    }
    copy_ = copy;
    copyLength_ = length;
}

RereadableFiles::Replaced RereadableFiles::decodeInputReplacing(const std::string& encoding)
{
    TextDecoder decoder(*this, input_, encoding, TextDecoder::Replacing{});  // from the old copy, if any
    std::FILE* copy = unnamedTemporaryFile();
    std::uint64_t length = 0;
    try {
        for (std::string piece; decoder.read(piece); length += piece.size())
            writeCopy(copy, piece);
        writeCopy(copy, {});
    } catch (...) {
        std::fclose(copy);
        throw;
    }
    if (copy_ != nullptr)
        std::fclose(copy_);
    copy_ = copy;
    copyLength_ = length;
    return Replaced{decoder.replaced(), decoder.firstReplacement()};
}

}  // namespace brevund
