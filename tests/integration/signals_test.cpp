// SIGINT and SIGTERM while a conversion writes: the program ends by the signal (130 and 143 in a
// shell), its new output file goes with it, and an old output stays as it was.
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "readers.h"

namespace brevund::testing {

namespace {

// Files made in a folder from now on, each named as it appears.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC))
    {
        inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits for the next file made there.
    std::string next()
    {
        alignas(inotify_event) char buffer[sizeof(inotify_event) + 256];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < static_cast<ssize_t>(sizeof(inotify_event)))
            return "";
        return reinterpret_cast<const inotify_event*>(buffer)->name;
    }

private:
    int fd_;
};

}  // namespace

TEST(Signals, EndTheProgramAndTakeItsNewFileWithIt)
{
    for (const char* reading : {"--classic", "--quiet"}) {  // --quiet: the default reading
        for (const int number : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(reading) + ", signal " + std::to_string(number));
            TempDir temp;
            const std::string out = temp.path("out.pdf");
            writeFile(out, "old PDF");
            FolderWatch watch(temp.dir());
            RunningProcess program({TXT2PDF, reading, "-", "-o", out});
            // The conversion begins at the first byte: its new file appears, and it waits for more.
            program.write("The first line\r\n");
            const std::string made = watch.next();
            EXPECT_EQ(made.rfind(".out.pdf.", 0), 0U) << made;
            program.signal(number);
            EXPECT_EQ(program.wait(), 128 + number) << program.err();
            EXPECT_EQ(program.err(), "");
            EXPECT_EQ(filesIn(temp.dir()), std::vector<std::string>{"out.pdf"});
            EXPECT_EQ(readFile(out), "old PDF");
        }
    }
}

TEST(Signals, AnIgnoredSignalStaysIgnored)
{
    // As under nohup: the program is started with SIGINT ignored, and converts to the end.
    TempDir temp;
    const std::string out = temp.path("out.pdf");
    FolderWatch watch(temp.dir());
    RunningProcess program({"sh", "-c", "trap '' INT; exec \"$0\" \"$@\"", TXT2PDF, "--classic", "-", "-o", out});
    program.write("The first line\r\n");
    watch.next();
    program.signal(SIGINT);
    program.write("The last line\r\n");
    program.closeInput();
    EXPECT_EQ(program.wait(), 0) << program.err();
    expectSoundPdf(out);
}

}  // namespace brevund::testing
