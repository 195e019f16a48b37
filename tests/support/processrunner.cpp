/*
 * Starts programs with posix_spawnp and gathers what they print, and gives tests temporary folders
 * whose changes can be listed. runProcess waits for the child to finish, reading both output pipes
 * until each ends. RunningProcess keeps the child alive with its standard input on a pipe: the
 * test writes, may signal it, closes the input, then calls wait, which collects standard error.
 * The destructor kills and reaps a child that was not waited for. TempDir snapshots hold full
 * paths and contents, and changesSince compares a new snapshot with an older one.
 */
#include "processrunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace brevund::testing {

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<std::string> environment;
    // An inherited variable is dropped when env sets the same name, the text before the first "=";
    // the env settings are then appended after the inherited ones that are kept.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(env.begin(), env.end(),
                                          [&](const std::string& s) { return s.substr(0, s.find('=')) == name; });
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());

    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads an empty input instead of the test's own.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // After the dup2 copies, the child keeps only descriptors 1 and 2 as pipe ends.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would never see end of file and the
    // loop would never end.
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        result.err = "cannot start " + argv[0];
        return result;
    }
    // Polling both pipes together keeps a child that fills one pipe from blocking while the other
    // is being read.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        // A failed poll stops reading early; the child is still reaped below.
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunningProcess::RunningProcess(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Not inherited by other programs the test starts meanwhile: the input ends when closed here.
    int inPipe[2], errPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 copies on 0 and 2 do not carry close-on-exec, so the child keeps them while the
    // originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // SIGINT and SIGTERM as a program gets them from a shell, even where the test itself runs with them
    // ignored (a background job of a shell without job control).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent keeps only the write end of the input and the read end of standard error.
    close(inPipe[0]);
    close(errPipe[1]);
    input_ = inPipe[1];
    errors_ = errPipe[0];
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    pid_ = pid;
}

RunningProcess::~RunningProcess()
{
    // pid_ is positive only from a successful start until wait, so a finished child is not killed
    // twice.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait();
    }
    closeInput();
    if (errors_ >= 0)
        close(errors_);
}

void RunningProcess::write(const std::string& bytes)
{
    // A write may take only part of the bytes, so the loop resumes at done; a return of 0 or an
    // error throws.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(input_, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            throw std::runtime_error("cannot write to the program");
        done += static_cast<std::size_t>(written);
    }
}

void RunningProcess::closeInput()
{
    if (input_ >= 0)
        close(input_);
    input_ = -1;
}

void RunningProcess::signal(int number) { kill(pid_, number); }

int RunningProcess::wait()
{
    char buffer[4096];
    // Standard error is read to its end before waitpid, so a child blocked on a full pipe can
    // still finish.
    for (ssize_t got; (got = read(errors_, buffer, sizeof buffer)) > 0;)
        err_.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by SIGTERM (15) gives 143, as a shell reports it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened yields an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brevund-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, which is why the pattern is a mutable
    // string.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

TempDir::Snapshot TempDir::snapshot() const
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
        const std::string name = entry.path().string();
        // Folders are recorded too, with a marker in place of contents, so an added empty folder
        // is reported.
        files.emplace_back(name, entry.is_regular_file() ? readFile(name) : std::string("<folder>"));
    }
    // Sorting by full path makes two snapshots of the same tree compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace brevund::testing

namespace brevund::testing {

std::string TempDir::changesSince(const Snapshot& before) const
{
    const Snapshot after = snapshot();
    // Maps give lookup by name, so removed and changed lines come first in name order, then added
    // ones.
    std::map<std::string, std::string> was(before.begin(), before.end()), is(after.begin(), after.end());
    std::string changes;
    for (const auto& [name, content] : was) {
        const auto now = is.find(name);
        if (now == is.end())
            changes += "removed " + name + "\n";
        else if (now->second != content)
            changes += "changed " + name + "\n";
    }
    for (const auto& [name, content] : is)
        if (was.count(name) == 0)
            changes += "added " + name + "\n";
    return changes;
}

}  // namespace brevund::testing
