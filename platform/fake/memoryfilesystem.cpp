/*
 * Keeps a program's files as strings in maps. Reads hand back copies taken at open; outputs write
 * into a ".new" entry that commit moves over the path, while devices are written straight into the
 * devices map. The output objects hold a reference to the MemoryFileSystem and update its shared
 * counters (outputsOpen, writeouts, spaceLeft), so it must outlive them. Every call resolves an
 * alias one level only, through resolve, before looking the name up.
 */
#include "platform/fake/memoryfilesystem.h"

#include <algorithm>
#include <stdexcept>

namespace brevund {

namespace {

// Forward reads walk text_, a copy taken at open; positioned reads look at rereads_ instead, so a
// test can make the file seem to change underneath.
class MemoryInputFile : public InputFile {
public:
    // rereads: what readAt finds, or nullopt for a file read only forward.
    MemoryInputFile(std::string text, std::optional<std::string> rereads, std::size_t readSize)
        : text_(std::move(text)), rereads_(std::move(rereads)), readSize_(readSize)
    {
    }
    // Each call hands back at most readSize_ bytes and 0 at the end, which lets a test force short
    // reads.
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = copy(text_, at_, buffer, size);
        at_ += count;
        return count;
    }
    bool canReadAt() const override { return rereads_.has_value(); }
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override
    {
        if (!rereads_)
            return InputFile::readAt(offset, buffer, size);
        // The offset is clamped to the size so that reading at or past the end gives 0 bytes
        // instead of string::copy throwing: rereads "abcd" at offset 10 starts at 4 and copies
        // min(size, readSize_, 0) = 0.
        return copy(*rereads_, static_cast<std::size_t>(std::min<std::uint64_t>(offset, rereads_->size())), buffer, size);
    }

private:
    std::size_t copy(const std::string& from, std::size_t at, char* buffer, std::size_t size) const
    {
        return from.copy(buffer, std::min({size, readSize_, from.size() - at}), at);
    }

    std::string text_;
    std::optional<std::string> rereads_;
    std::size_t readSize_;
    std::size_t at_ = 0;
};

// The bytes go to one entry of a map of files, which may fill up.
class MemoryOutputFile : public PendingOutput {
public:
    // Into name of files, or of the devices where written through.
    MemoryOutputFile(MemoryFileSystem& files, std::map<std::string, std::string>& into, std::string name)
        : files_(files), into_(into), name_(std::move(name))
    {
        // Counted once here and released once by close, which the destructor also calls, so
        // outputsOpen tracks outputs still open.
        ++files_.outputsOpen;
    }
    ~MemoryOutputFile() override { close(); }

    void append(std::string_view bytes) override
    {
        std::string& file = contents();
        // Past the limit the part that fits is written, spaceLeft drops to 0 and the append throws
        // without a writeouts entry: with spaceLeft 3, appending "hello" leaves "hel".
        if (files_.spaceLeft >= 0 && static_cast<long long>(bytes.size()) > files_.spaceLeft) {
            file.append(bytes.substr(0, static_cast<std::size_t>(files_.spaceLeft)));
            files_.spaceLeft = 0;
            throw std::runtime_error("No space left on device");
        }
        if (files_.spaceLeft >= 0)
            files_.spaceLeft -= static_cast<long long>(bytes.size());
        file.append(bytes);
        files_.writeouts.push_back(bytes.size());
    }

    void close() override
    {
        if (open_)
            --files_.outputsOpen;
        open_ = false;
    }
    void commit() override { close(); }

protected:
    std::string& contents()
    {
        // After close or commit every write throws, as on a closed descriptor.
        if (!open_)
            throw std::runtime_error("Bad file descriptor");
        return into_[name_];
    }

private:
    MemoryFileSystem& files_;
    std::map<std::string, std::string>& into_;
    std::string name_;
    bool open_ = true;
};

// A new file beside path, which commit puts in its place; dropped when destroyed before.
class MemoryNewFile : public MemoryOutputFile {
public:
    // The base is built from path before path_ takes it by move, since a base is initialised
    // first; the empty entry is made at once so the new file exists even if nothing is written.
    MemoryNewFile(MemoryFileSystem& files, std::string path)
        : MemoryOutputFile(files, files.files, path + MemoryFileSystem::newSuffix), files_(files), path_(std::move(path))
    {
        files_.files[path_ + MemoryFileSystem::newSuffix];
    }
    ~MemoryNewFile() override
    {
        // Dropped uncommitted, only the ".new" entry goes and the original file stays as it was.
        if (!committed_)
            files_.files.erase(path_ + MemoryFileSystem::newSuffix);
    }

    bool canOverwrite() const override { return true; }
    void overwrite(std::uint64_t offset, std::string_view bytes) override
    {
        std::string& file = contents();
        // Only bytes already written can be replaced; comparing with size minus offset avoids
        // overflow on a huge offset.
        if (offset > file.size() || bytes.size() > file.size() - offset)
            throw std::runtime_error("the bytes to write over lie beyond the end of the file");
        file.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    }
    void commit() override
    {
        close();
        // The new file lands at the path as given, not the resolved name, so a link there is
        // replaced by a regular file.
        const auto made = files_.files.find(path_ + MemoryFileSystem::newSuffix);
        files_.files[path_] = std::move(made->second);
        files_.files.erase(made);
        files_.aliases.erase(path_);  // where a link was, the new file takes its place
        committed_ = true;
    }

private:
    MemoryFileSystem& files_;
    std::string path_;
    bool committed_ = false;
};

// "a/b" gives "a"; a name with no slash, or one slash at the start, gives "" and needs no folder.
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
    // erase returns how many it removed, so 0 means the name was not there.
    if (files.erase(name) == 0)
        throw std::runtime_error("Cannot delete the file '" + path + "': No such file or directory");
}

std::unique_ptr<InputFile> MemoryFileSystem::openForReading(const std::string& path)
{
    const std::string name = resolve(path);
    const auto file = files.find(name);
    if (file == files.end() || unreadable.count(name) != 0)
        throw std::runtime_error("Cannot open the file '" + path + "': No such file or directory");
    std::optional<std::string> rereads;
    // A pipe gets no rereads, so canReadAt is false; otherwise positioned reads see the rewritten
    // text if a test set one, else the file as opened.
    if (pipes.count(name) == 0) {
        const auto changed = rewritten.find(name);
        rereads = changed == rewritten.end() ? file->second : changed->second;
    }
    return std::make_unique<MemoryInputFile>(file->second, std::move(rereads), readSize);
}

std::unique_ptr<PendingOutput> MemoryFileSystem::openOutput(const std::string& path)
{
    const std::string name = resolve(path);
    // The checks run in this order: folder, device, link to a missing file, missing parent folder,
    // undeletable target.
    const auto fail = [&](const std::string& why) { return std::runtime_error("Cannot write the file '" + path + "': " + why); };
    if (folders.count(name) != 0)
        throw fail("Is a directory");
    if (devices.count(name) != 0) {
        ++outputsOpened;
        // A device gets its bytes directly, with no new file to commit.
        return std::make_unique<MemoryOutputFile>(*this, devices, name);
    }
    if (name != path && files.count(name) == 0)
        throw fail("it is a symbolic link to a missing file");
    const std::string parent = parentOf(name);
    if (!parent.empty() && folders.count(parent) == 0)
        throw fail("No such file or directory");
    if (undeletable.count(name) != 0)
        throw std::runtime_error("Cannot delete the file '" + path + "': Permission denied");
    ++outputsOpened;
    return std::make_unique<MemoryNewFile>(*this, path);
}

std::string MemoryFileSystem::output(const std::string& path) const
{
    // While an output is open its ".new" entry wins; "" when neither exists.
    auto file = files.find(path + newSuffix);
    if (file == files.end())
        file = files.find(path);
    return file == files.end() ? std::string() : file->second;
}

bool MemoryFileSystem::sameFile(const std::string& a, const std::string& b)
{
    const std::string first = resolve(a);
    // Needs a to name an existing file, so two identical missing paths are not the same file.
    return files.count(first) != 0 && first == resolve(b);
}

FileKind MemoryFileSystem::kindOf(const std::string& path)
{
    const std::string name = resolve(path);
    if (folders.count(name) != 0)
        return FileKind::Folder;
    if (devices.count(name) != 0)
        return FileKind::Device;
    return FileSystem::kindOf(path);
}

bool MemoryFileSystem::isRegularFile(const std::string& path) { return files.count(resolve(path)) != 0; }

bool MemoryFileSystem::canOverwriteOutput(const std::string& path)
{
    return folders.count(resolve(path)) == 0 && devices.count(resolve(path)) == 0;
}

}  // namespace brevund
