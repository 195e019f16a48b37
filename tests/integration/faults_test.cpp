// Faults of the machine: each ends with a clear message and exit status 1, leaves no output file of
// its own behind, and leaves the input and every other file as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "readers.h"

namespace brevund::testing {

namespace {

// txt2pdf run as an ordinary user, so that file permissions apply (CI runs as root). The program
// is a copy in a folder that user may enter, wherever the build tree lies.
ProcessResult txt2pdfAsUser(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv;
    if (geteuid() == 0)
        argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

std::string message(const std::string& text) { return "Brevund Text To PDF Converter: " + text + "\n"; }

class Faults : public ::testing::Test {
protected:
    void SetUp() override
    {
        chmod(temp.dir().c_str(), 0755);
        std::filesystem::copy_file(TXT2PDF, temp.path("txt2pdf"));
        chmod(temp.path("txt2pdf").c_str(), 0755);
#ifdef UNICODE_MODULE
        // The module beside the program, as in the build tree: a line to wrap asks it where to break.
        const std::string module = temp.path(std::filesystem::path(UNICODE_MODULE).filename());
        std::filesystem::copy_file(UNICODE_MODULE, module);
        chmod(module.c_str(), 0755);
#endif
        writeFile(temp.path("in.txt"), std::string(100000, 'x') + "\r\n");
        chmod(temp.path("in.txt").c_str(), 0644);
        std::filesystem::create_directory(temp.path("open"));
        chmod(temp.path("open").c_str(), 0777);
        std::filesystem::create_directory(temp.path("locked"));
        writeFile(temp.path("locked/old.pdf"), "old content");
        chmod(temp.path("locked/old.pdf").c_str(), 0666);
        chmod(temp.path("locked").c_str(), 0555);
        writeFile(temp.path("secret.txt"), "secret\r\n");
        chmod(temp.path("secret.txt").c_str(), 0000);
        writeFile(temp.path("open/empty.pdf"), "");
        chmod(temp.path("open/empty.pdf").c_str(), 0666);
        std::filesystem::create_symlink(temp.path("nowhere.pdf"), temp.path("dangling.pdf"));
        before = temp.snapshot();
    }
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
        {"a symbolic link to a missing file", false, "in.txt", "dangling.pdf",
         "Cannot write the file 'IN/dangling.pdf': it is a symbolic link to a missing file"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const auto path = [&](const std::string& name) { return name[0] == '/' ? name : temp.path(name); };
        const std::vector<std::string> args = {path(fault.input), "-o", path(fault.output)};
        const ProcessResult result = fault.asUser ? txt2pdfAsUser(temp.path("txt2pdf"), args) : txt2pdf(args);
        std::string expected = fault.message;
        if (const auto at = expected.find("IN/"); at != std::string::npos)
            expected.replace(at, 2, temp.dir());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, message(expected));
        EXPECT_EQ(temp.snapshot(), before);
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(Faults, AFullDiskLeavesNoOutput)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system in a private namespace needs root";
    // A 16 KiB file system holds the first chunks, then fills; its folder is listed before it goes.
    const ProcessResult result = runProcess(
        {"unshare", "-m", "sh", "-c",
         "mount -t tmpfs -o size=16k tmpfs \"$1\" || exit 99; \"$2\" --no-compress \"$3\" -o \"$1/out.pdf\"; rc=$?; ls -A \"$1\"; exit $rc",
         "sh", temp.path("open"), TXT2PDF, temp.path("in.txt")});
    if (result.status == 99)
        GTEST_SKIP() << "no private mount namespace here: " << result.err;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, message("Cannot write the file '" + temp.path("open/out.pdf") + "': No space left on device"));
    EXPECT_EQ(result.out, "");  // nothing left in the full file system
    EXPECT_EQ(temp.snapshot(), before);
}

TEST(Load, DozensOfConversionsAtOnceAreEachComplete)
{
    TempDir temp;
    std::string input;
    for (int line = 0; line < 5000; ++line)
        input += "Line " + std::to_string(line) + " (of the load test) with a backslash \\ and more words\r\n";
    writeFile(temp.path("in.txt"), input);
    const std::vector<std::string> fixed = {"SOURCE_DATE_EPOCH=1767225600"};
    ASSERT_EQ(txt2pdf({temp.path("in.txt"), "-o", temp.path("reference.pdf")}, fixed).status, 0);
    const std::string reference = readFile(temp.path("reference.pdf"));
    expectSoundPdf(temp.path("reference.pdf"));

    constexpr int processes = 32;
    std::vector<std::future<ProcessResult>> runs;
    const std::string in = temp.path("in.txt");
    for (int i = 0; i < processes; ++i) {
        const std::string out = temp.path("out" + std::to_string(i) + ".pdf");
        runs.push_back(std::async(std::launch::async, [=] { return txt2pdf({in, "-o", out}, fixed); }));
    }
    for (int i = 0; i < processes; ++i) {
        const ProcessResult result = runs[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(readFile(temp.path("out" + std::to_string(i) + ".pdf")) == reference) << i;
    }
}

}  // namespace brevund::testing
