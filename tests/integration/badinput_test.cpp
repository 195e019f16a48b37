#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "readers.h"

namespace brevund::testing {

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

}  // namespace

struct OddInput {
    const char* name;
    std::string bytes;
    std::string expectedText;  // a piece of what pdftotext must give back
};

// Bytes as the classic reading takes them: any byte passes, lines end at CR LF or CR.
TEST(BadInput, OddButReadableInputsGiveSoundPdfs)
{
    const OddInput inputs[] = {
        {"binary", std::string("\x00\x01\x02(\xFF\\\x00)\r\n", 11) + "after", "after"},
        {"cr-only", "one\rtwo\rthree", "three"},
        {"lf-only", "one\ntwo\nthree", "three"},  // a lone LF is part of the line
        {"a-lone-cr", "\r", ""},
        {"long-line-without-breaks", std::string(1 << 20, 'x') + "\r\nend", "end"},
        {"long-line-with-breaks", repeated("word, ", 200000), "word,"},
        {"parentheses-and-backslashes", repeated("((\\))\\", 500) + "\r\n)(\\\r\n\\", ")(\\"},
        {"form-feeds-everywhere", repeated("\f", 300) + "\r\n" + repeated("a\fb\r\n", 100) + repeated("\fx", 5000), "b"},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        TempDir temp;
        writeFile(temp.path("in.txt"), input.bytes);
        const ProcessResult result = txt2pdf({"--classic", temp.path("in.txt"), "-o", temp.path("out.pdf")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expectSoundPdf(temp.path("out.pdf"));
        EXPECT_NE(pdftotext(temp.path("out.pdf")).find(input.expectedText), std::string::npos);
        EXPECT_EQ(readFile(temp.path("in.txt")), input.bytes);
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // with IN, OUT and DIR standing for paths in the test's folder
    std::string message;            // of the default reading
    std::string classic = {};       // of the classic reading, where it keeps the desktop program's text
};

// Standard input is /dev/null here, as from a script run without one.
TEST(BadInput, UnusableInputsEndWithAClearMessageAndChangeNothing)
{
    const Refusal refusals[] = {
        {"empty input", {"IN/empty.txt", "-o", "OUT"}, "File 'IN/empty.txt' is empty.",
         "File 'IN/empty.txt' does not exist."},
        {"missing input", {"IN/missing.txt", "-o", "OUT"}, "File 'IN/missing.txt' does not exist."},
        {"a folder as input", {"IN/folder", "-o", "OUT"}, "'IN/folder' is a folder, not a file.",
         "File 'IN/folder' does not exist."},
        {"a FIFO as input", {"IN/fifo", "-o", "OUT"}, "'IN/fifo' is a pipe, not a file.",
         "File 'IN/fifo' does not exist."},
        {"/dev/stdin, which is /dev/null", {"/dev/stdin", "-o", "OUT"}, "'/dev/stdin' is a device, not a file.",
         "File '/dev/stdin' does not exist."},
        {"standard input from /dev/null", {"-", "-o", "OUT"}, "Standard input is empty.", "File '-' does not exist."},
        {"output in a missing folder", {"IN/in.txt", "-o", "IN/none/out.pdf"},
         "Cannot write the file 'IN/none/out.pdf': No such file or directory"},
        {"output is a folder", {"IN/in.txt", "-o", "IN/folder"}, "Cannot write the file 'IN/folder': Is a directory"},
        {"output is the input", {"IN/in.txt", "-o", "IN/./in.txt"}, "Input and output must be different files."},
        {"output links to the input", {"IN/in.txt", "-o", "IN/link.txt"}, "Input and output must be different files."},
        {"output is a hard link of the input", {"IN/in.txt", "-o", "IN/hard.txt"}, "Input and output must be different files."},
    };
    for (const bool classic : {false, true}) {
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(std::string(refusal.name) + (classic ? ", classic" : ""));
            TempDir temp;
            writeFile(temp.path("empty.txt"), "");
            writeFile(temp.path("in.txt"), "some text\r\n");
            std::filesystem::create_directory(temp.path("folder"));
            mkfifo(temp.path("fifo").c_str(), 0600);
            std::filesystem::create_symlink(temp.path("in.txt"), temp.path("link.txt"));
            std::filesystem::create_hard_link(temp.path("in.txt"), temp.path("hard.txt"));
            const auto before = temp.snapshot();

            std::vector<std::string> args;
            if (classic)
                args.push_back("--classic");
            std::string message = classic && !refusal.classic.empty() ? refusal.classic : refusal.message;
            for (std::string arg : refusal.args) {
                if (arg.rfind("IN", 0) == 0)
                    arg.replace(0, 2, temp.dir());
                if (arg == "OUT")
                    arg = temp.path("out.pdf");
                args.push_back(arg);
            }
            // Searched on from after each replacement: the temporary folder's own name may end in "IN".
            for (auto at = message.find("IN/"); at != std::string::npos;
                 at = message.find("IN/", at + temp.dir().size()))
                message.replace(at, 2, temp.dir());

            const ProcessResult result = txt2pdf(args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "txt2pdf: " + message + "\n");
            EXPECT_EQ(temp.changesSince(before), "");
        }
    }
}

// Memory that runs out is said in words, not by the name of the library's exception: here a font
// file that claims a gigabyte, read whole, under a limit of 200 MB.
TEST(BadInput, MemoryThatRunsOutIsSaidInWords)
{
    if (BREVUND_SANITIZED)
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit leaves";
    TempDir temp;
    writeFile(temp.path("in.txt"), "\xD0\x96\n");
    writeFile(temp.path("huge.ttf"), "");
    std::filesystem::resize_file(temp.path("huge.ttf"), 1 << 30);  // sparse: it takes no room
    const ProcessResult result =
        runProcess({"sh", "-c", "ulimit -v 200000 && exec \"$@\"", "sh", TXT2PDF, temp.path("in.txt"), "-o",
                    temp.path("out.pdf"), "--font-file", temp.path("huge.ttf")},
                   {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "txt2pdf: Out of memory\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path("out.pdf")));
}

TEST(BadInput, UsageErrorsExitWithTwoAndWriteNothing)
{
    TempDir temp;
    writeFile(temp.path("in.txt"), "x");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--size", "0", temp.path("in.txt")}, {"--classic", "--paper", "0.1x11", "--size", "72", temp.path("in.txt")}}) {
        const ProcessResult result = txt2pdf(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.rfind("txt2pdf: ", 0), 0U) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path("in.pdf")));
    EXPECT_EQ(txt2pdf({"--help"}).status, 0);
    EXPECT_EQ(txt2pdf({"--version"}).out, "txt2pdf " BREVUND_VERSION "\n");
}

}  // namespace brevund::testing
