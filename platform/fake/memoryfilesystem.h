// Test double: files held in memory, with switches for the failures a disk can have.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace brevund {

class MemoryFileSystem : public FileSystem {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> undeletable;   // deleteFile fails on these, and a new output cannot replace them
    std::map<std::string, std::string> devices;  // outputs written through (a device, a FIFO): what they got
    std::set<std::string> unreadable;    // openForReading fails on these
    std::map<std::string, std::string> aliases;  // another spelling (a link) -> the file it names
    std::set<std::string> pipes;         // read only forward: no positioned reads
    std::map<std::string, std::string> rewritten;  // what positioned reads find: the file changed after it was opened
    long long spaceLeft = -1;            // bytes the outputs may still write; -1 for no limit
    std::vector<std::size_t> writeouts;  // the size of every successful append
    int outputsOpened = 0;               // successful openOutput calls
    int outputsOpen = 0;                 // outputs opened and not yet closed or destroyed
    std::size_t readSize = 1 << 20;      // the most bytes one read hands back, to place block ends

    std::optional<std::uint64_t> fileLength(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    std::unique_ptr<InputFile> openForReading(const std::string& path) override;
    // A new file, named beside the output with newSuffix, put in its place by commit.
    std::unique_ptr<PendingOutput> openOutput(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    bool isRegularFile(const std::string& path) override;
    FileKind kindOf(const std::string& path) override;
    bool canOverwriteOutput(const std::string& path) override;

    static constexpr const char* newSuffix = ".new";
    // What an output into path holds so far: its new file while that is open, else the file.
    std::string output(const std::string& path) const;

private:
    std::string resolve(const std::string& path) const;
};

}  // namespace brevund
