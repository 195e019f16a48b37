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

// A program started with its standard input on a pipe the test writes, for tests that act on it while
// it runs (a signal, a file changed meanwhile). Standard output goes to /dev/null, standard error is
// kept; SIGINT and SIGTERM have their default actions.
class RunningProcess {
public:
    explicit RunningProcess(const std::vector<std::string>& argv);
    ~RunningProcess();  // ends a program still running
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    void write(const std::string& bytes);
    void closeInput();
    void signal(int number);
    // Waits for its end: the exit status, or 128 and the number of the signal that ended it, as a shell
    // gives it.
    int wait();
    // What it wrote to standard error, once it has ended.
    const std::string& err() const { return err_; }

private:
    int pid_ = -1;
    int input_ = -1;
    int errors_ = -1;
    std::string err_;
};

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
