// Runs a program without a shell and collects what it printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brevund::testing {

struct ProcessResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// env holds NAME=VALUE settings added to (or replacing in) this process's environment.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The names in a folder, hidden ones too, sorted.
std::vector<std::string> filesIn(const std::string& dir);

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }
    // Names and contents of every file in the folder, for "nothing else changed" checks.
    using Snapshot = std::vector<std::pair<std::string, std::string>>;
    Snapshot snapshot() const;
    // What changed since the snapshot before, one name a line ("added", "removed", "changed"): short
    // where the contents are large.
    std::string changesSince(const Snapshot& before) const;

private:
    std::string dir_;
};

}  // namespace brevund::testing
