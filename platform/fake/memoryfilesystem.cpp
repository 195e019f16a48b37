#include "platform/fake/memoryfilesystem.h"

#include <stdexcept>

namespace brevund {

namespace {

// Splits text into lines the way the real reader does: at CR LF or a CR alone.
class MemoryLineReader : public LineReader {
public:
    explicit MemoryLineReader(std::string text) : text_(std::move(text)) {}
    bool atEnd() override { return at_ >= text_.size(); }
    void readLine(std::string& line) override
    {
        const auto cr = text_.find('\r', at_);
        const auto end = cr == std::string::npos ? text_.size() : cr;
        line.assign(text_, at_, end - at_);
        at_ = end;
        if (at_ < text_.size()) {
            ++at_;
            if (at_ < text_.size() && text_[at_] == '\n')
                ++at_;
        }
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string MemoryFileSystem::resolve(const std::string& path) const
{
    const auto alias = aliases.find(path);
    return alias == aliases.end() ? path : alias->second;
}

std::optional<std::uint64_t> MemoryFileSystem::fileLength(const std::string& path)
{
    const auto file = files.find(resolve(path));
    if (file == files.end())
        return std::nullopt;
    return file->second.size();
}

void MemoryFileSystem::deleteFile(const std::string& path)
{
    const std::string name = resolve(path);
    if (undeletable.count(name) != 0)
        throw std::runtime_error("Cannot delete the file '" + path + "': Permission denied");
    if (files.erase(name) == 0)
        throw std::runtime_error("Cannot delete the file '" + path + "': No such file or directory");
}

std::unique_ptr<LineReader> MemoryFileSystem::openLines(const std::string& path)
{
    const std::string name = resolve(path);
    const auto file = files.find(name);
    if (file == files.end() || unreadable.count(name) != 0)
        throw std::runtime_error("Cannot open the file '" + path + "': No such file or directory");
    return std::make_unique<MemoryLineReader>(file->second);
}

void MemoryFileSystem::appendToFile(const std::string& path, std::string_view bytes, bool& created)
{
    const std::string name = resolve(path);
    if (folders.count(name) != 0)
        throw std::runtime_error("Is a directory");
    const std::string parent = parentOf(name);
    if (!parent.empty() && folders.count(parent) == 0)
        throw std::runtime_error("No such file or directory");
    auto file = files.find(name);
    if (file == files.end()) {
        file = files.emplace(name, std::string()).first;
        created = true;
    }
    if (spaceLeft >= 0 && static_cast<long long>(bytes.size()) > spaceLeft) {
        file->second.append(bytes.substr(0, static_cast<std::size_t>(spaceLeft)));
        spaceLeft = 0;
        throw std::runtime_error("No space left on device");
    }
    if (spaceLeft >= 0)
        spaceLeft -= static_cast<long long>(bytes.size());
    file->second.append(bytes);
    writeouts.push_back(bytes.size());
}

bool MemoryFileSystem::sameFile(const std::string& a, const std::string& b)
{
    const std::string first = resolve(a);
    return files.count(first) != 0 && first == resolve(b);
}

bool MemoryFileSystem::isRegularFile(const std::string& path) { return files.count(resolve(path)) != 0; }

}  // namespace brevund
