// Faults of the machine: each ends with a clear message and exit status 1, leaves no output file of
// its own behind, and leaves the input and every other file as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "readers.h"

namespace brevund::testing {

namespace {

// The given program path goes first in argv, so the copy inside the test folder runs instead of
// the built one.
ProcessResult txt2pdfAsUser(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    return runAsUser(argv);
}

// Every fault message has this single-line form on stderr.
std::string message(const std::string& text) { return "txt2pdf: " + text + "\n"; }

class Faults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is opened to others, so the ordinary user of the asUser runs can reach the
        // program and files in it.
        chmod(temp.dir().c_str(), 0755);
        // The program, copied in and made executable by all, is what each asUser run starts.
        std::filesystem::copy_file(TXT2PDF, temp.path("txt2pdf"));
        chmod(temp.path("txt2pdf").c_str(), 0755);
#ifdef UNICODE_MODULE
        // The module beside the program, as in the build tree: a line to wrap asks it where to break.
        const std::string module = temp.path(std::filesystem::path(UNICODE_MODULE).filename());
        // The module is copied beside the program copy, so that copy can find it as it would in
        // the build tree.
        std::filesystem::copy_file(UNICODE_MODULE, module);
        chmod(module.c_str(), 0755);
#endif
        // One line of 100000 characters with a CRLF end: long enough to need wrapping, and large
        // enough to fill the small file system below.
        writeFile(temp.path("in.txt"), std::string(100000, 'x') + "\r\n");
        chmod(temp.path("in.txt").c_str(), 0644);
        std::filesystem::create_directory(temp.path("open"));
        chmod(temp.path("open").c_str(), 0777);
        std::filesystem::create_directory(temp.path("locked"));
        writeFile(temp.path("locked/old.pdf"), "old content");
        chmod(temp.path("locked/old.pdf").c_str(), 0666);
        // Set last, after old.pdf is written. The ordinary user can then neither create nor delete
        // files in locked, though old.pdf itself stays writable.
        chmod(temp.path("locked").c_str(), 0555);
        writeFile(temp.path("secret.txt"), "secret\r\n");
        // Mode 0000 makes the input unreadable to the ordinary user.
        chmod(temp.path("secret.txt").c_str(), 0000);
        writeFile(temp.path("open/empty.pdf"), "");
        chmod(temp.path("open/empty.pdf").c_str(), 0666);
        writeFile(temp.path("open/old.pdf"), "old content");
        chmod(temp.path("open/old.pdf").c_str(), 0666);
        // The link's target is never created, so the link dangles.
        std::filesystem::create_symlink(temp.path("nowhere.pdf"), temp.path("dangling.pdf"));
        // A sticky folder open to all, as /tmp is, with a file of another user.
        std::filesystem::create_directory(temp.path("sticky"));
        writeFile(temp.path("sticky/theirs.pdf"), "their content");
        chmod(temp.path("sticky/theirs.pdf").c_str(), 0666);
        // Set after theirs.pdf is written. With the sticky bit, the ordinary user may write in the
        // folder but may not delete a file owned by the test's user.
        chmod(temp.path("sticky").c_str(), 01777);
        // Taken once all is set up; each case must leave the folder exactly as this snapshot shows
        // it.
        before = temp.snapshot();
    }
    // Without write permission on locked, the files in it could not be removed when the temporary
    // folder is cleaned up.
    void TearDown() override { chmod(temp.path("locked").c_str(), 0755); }

    TempDir temp;
    std::vector<std::pair<std::string, std::string>> before;
};

}  // namespace

TEST_F(Faults, EachEndsWithItsMessageAndChangesNothing)
{
    struct Fault {
        const char* name;
        bool asUser;              // run as an ordinary user, so that permissions apply
        std::string input, output;  // names in the test's folder, or a full path
        std::string message;        // with IN standing for the test's folder
        std::vector<std::string> options = {};
    };
    const Fault faults[] = {
        {"no permission to write", true, "in.txt", "locked/out.pdf",
         "Cannot write the file 'IN/locked/out.pdf': Permission denied"},
        {"an old output that cannot be deleted", true, "in.txt", "locked/old.pdf",
         "Cannot delete the file 'IN/locked/old.pdf': Permission denied"},
        {"an input that cannot be read", true, "secret.txt", "open/out.pdf",
         "Cannot open the file 'IN/secret.txt': Permission denied"},
        {"a full device, which is not removed", false, "in.txt", "/dev/full",
         "Cannot write the file '/dev/full': No space left on device"},
        {"an old empty output, which stays empty", true, "secret.txt", "open/empty.pdf",
         "Cannot open the file 'IN/secret.txt': Permission denied"},
        {"an old output of another user in a sticky folder", true, "in.txt", "sticky/theirs.pdf",
         "Cannot delete the file 'IN/sticky/theirs.pdf': Operation not permitted"},
        {"an old output, which stays as it was", true, "secret.txt", "open/old.pdf",
         "Cannot open the file 'IN/secret.txt': Permission denied"},
        {"an old output, which stays as it was in the classic reading", true, "secret.txt", "open/old.pdf",
         "Cannot open the file 'IN/secret.txt': Permission denied", {"--classic"}},
        {"a symbolic link to a missing file", false, "in.txt", "dangling.pdf",
         "Cannot write the file 'IN/dangling.pdf': it is a symbolic link to a missing file"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Absolute names such as /dev/full are used as given; all others are taken in the test
        // folder.
        const auto path = [&](const std::string& name) { return name[0] == '/' ? name : temp.path(name); };
        std::vector<std::string> args = {path(fault.input), "-o", path(fault.output)};
        args.insert(args.end(), fault.options.begin(), fault.options.end());
        const ProcessResult result = fault.asUser ? txt2pdfAsUser(temp.path("txt2pdf"), args) : txt2pdf(args);
        std::string expected = fault.message;
        // Only "IN" is replaced and the slash is kept, so "IN/x" becomes the folder, a slash and
        // x. Only the first occurrence is replaced, which is enough because each message names one
        // path.
        if (const auto at = expected.find("IN/"); at != std::string::npos)
            expected.replace(at, 2, temp.dir());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, message(expected));
        // Nothing may change: not the input, not an old output, and not the files of the other
        // cases.
        EXPECT_EQ(temp.changesSince(before), "");
    }
    // The /dev/full case must not have removed or replaced the device.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(Faults, AFullDiskLeavesNoOutputAndTheOldOneAsItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system in a private namespace needs root";
    // A 16 KiB file system holds the first chunks, then fills; its folder is listed before it goes.
    // In each reading (--no-compress stands for the default one: its pages fill the disk), once with no old output and once with one.
    const char* const script = R"(
        mount -t tmpfs -o size=16k tmpfs "$1" || exit 99
        for reading in --classic --no-compress; do
            "$2" "$reading" "$3" -o "$1/out.pdf"; echo "$?"; ls -A "$1"
            printf 'old PDF' > "$1/out.pdf"
            "$2" "$reading" "$3" -o "$1/out.pdf"; echo "$?"; ls -A "$1"; cat "$1/out.pdf"; echo
            rm "$1/out.pdf"
        done)";
    // unshare -m gives the script a private mount namespace. The arguments fill $0 to $3: "sh",
    // the folder, the program and the input.
    const ProcessResult result =
        runProcess({"unshare", "-m", "sh", "-c", script, "sh", temp.path("open"), TXT2PDF, temp.path("in.txt")});
    if (result.status == 99)
        GTEST_SKIP() << "no private mount namespace here: " << result.err;
    const std::string failure = message("Cannot write the file '" + temp.path("open/out.pdf") + "': No space left on device");
    // Four failed runs: two readings, each without and then with an old output.
    EXPECT_EQ(result.err, failure + failure + failure + failure);
    // Each run exits 1. With no old output the folder is left empty, so ls prints nothing. With an
    // old output, only out.pdf is listed and it still holds its old content, followed by the
    // newline from echo.
    const std::string eachReading = "1\n1\nout.pdf\nold PDF\n";
    EXPECT_EQ(result.out, eachReading + eachReading);
    // Outside the namespace the folder is untouched, since the tmpfs was mounted only inside the
    // namespace.
    EXPECT_EQ(temp.changesSince(before), "");
}

TEST(Load, DozensOfConversionsAtOnceAreEachComplete)
{
    TempDir temp;
    std::string input;
    for (int line = 0; line < 5000; ++line)
        input += "Line " + std::to_string(line) + " (of the load test) with a backslash \\ and more words\r\n";
    writeFile(temp.path("in.txt"), input);
    // A fixed timestamp makes every run's PDF identical byte for byte, so each can be compared
    // with one reference.
    const std::vector<std::string> fixed = {"SOURCE_DATE_EPOCH=1767225600"};
    ASSERT_EQ(txt2pdf({temp.path("in.txt"), "-o", temp.path("reference.pdf")}, fixed).status, 0);
    const std::string reference = readFile(temp.path("reference.pdf"));
    expectSoundPdf(temp.path("reference.pdf"));

    constexpr int processes = 32;
    std::vector<std::future<ProcessResult>> runs;
    const std::string in = temp.path("in.txt");
    for (int i = 0; i < processes; ++i) {
        const std::string out = temp.path("out" + std::to_string(i) + ".pdf");
        // [=] copies in and out into each task, so every thread holds its own strings after the
        // loop variable is gone.
        runs.push_back(std::async(std::launch::async, [=] { return txt2pdf({in, "-o", out}, fixed); }));
    }
    for (int i = 0; i < processes; ++i) {
        // get() waits for that run to finish, so every process is checked after it ends.
        const ProcessResult result = runs[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(result.status, 0) << result.err;
        // Each output must equal the reference exactly; i names the failing run.
        EXPECT_TRUE(readFile(temp.path("out" + std::to_string(i) + ".pdf")) == reference) << i;
    }
}

}  // namespace brevund::testing
