// Outputs that are no regular file of their own (standard output reached by a name, a FIFO, a link
// to one) are written through as they are: the PDF arrives where they lead, and they stay what they were.
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "readers.h"

namespace brevund::testing {

TEST(ThroughOutput, IsWrittenThroughAndNeverReplaced)
{
    struct Case {
        const char* name;
        // Run in the test's folder, with the program in $1 and the reading's option in $2: the PDF
        // is to arrive in "got", after the line that is there already.
        const char* script;
        bool rootOnly;
    };
    const Case cases[] = {
        {"a link to standard output, a regular file",
         R"(ln -s /proc/self/fd/1 out.pdf; "$1" "$2" in.txt -o out.pdf >> got)", false},
        {"a link to /dev/fd/1", R"(ln -s /dev/fd/1 out.pdf; "$1" "$2" in.txt -o out.pdf >> got)", false},
        {"a FIFO", R"(mkfifo out.pdf; cat out.pdf >> got & "$1" "$2" in.txt -o out.pdf; rc=$?; wait; exit $rc)",
         false},
        {"a link to a FIFO",
         R"(mkfifo fifo; ln -s fifo out.pdf; cat fifo >> got & "$1" "$2" in.txt -o out.pdf; rc=$?; wait; exit $rc)",
         false},
        // /dev/stdout itself, in a /dev of its own: a fault would not touch the machine's.
        {"/dev/stdout",
         R"(unshare -m sh -c 'mount -t tmpfs tmpfs /dev && ln -s /proc/self/fd/1 /dev/stdout || exit 99
            "$1" "$2" in.txt -o /dev/stdout >> got; rc=$?; [ -L /dev/stdout ] || echo "replaced" >&2; exit $rc' sh "$@")",
         true},
    };
    for (const char* reading : {"--classic", "--quiet"}) {  // --quiet: the default reading
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + reading);
            if (c.rootOnly && geteuid() != 0)
                continue;
            TempDir temp;
            writeFile(temp.path("in.txt"), "Written through\r\n");
            writeFile(temp.path("got"), "header\n");
            const ProcessResult result = runProcess(
                {"sh", "-c", std::string("cd \"$3\" && ") + c.script, "sh", TXT2PDF, reading, temp.dir()},
                {"SOURCE_DATE_EPOCH=1767225600"});
            if (result.status == 99)
                continue;  // no private mount namespace here
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            const std::string got = readFile(temp.path("got"));
            ASSERT_EQ(got.rfind("header\n", 0), 0U) << got.substr(0, 40);
            writeFile(temp.path("arrived.pdf"), got.substr(7));
            expectSoundPdf(temp.path("arrived.pdf"));
            EXPECT_EQ(pdftotext(temp.path("arrived.pdf")).rfind("Written through", 0), 0U);
            struct stat info {};
            if (lstat(temp.path("out.pdf").c_str(), &info) == 0) {
                EXPECT_FALSE(S_ISREG(info.st_mode)) << "replaced by a regular file";
            }
            const std::set<std::string> made = {"in.txt", "got", "arrived.pdf", "out.pdf", "fifo"};
            for (const std::string& name : filesIn(temp.dir()))
                EXPECT_EQ(made.count(name), 1U) << name << " is left beside the output";
        }
    }
}

}  // namespace brevund::testing
