// The desktop program's command-line mode, run as a process where there is no display.
#include <filesystem>

#include "readers.h"

namespace brevund::testing {

namespace {

ProcessResult desktop(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {BREVUND_TXT2PDF};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
}

const char* const needsDisplay =
    "brevund-txt2pdf: the window needs a display; txt2pdf converts from the command line.\n";

}  // namespace

TEST(DesktopCommandLine, ConvertsAnExistingFileWithTheDefaults)
{
    TempDir temp;
    writeFile(temp.path("Read Me.TXT"), "Hello\r\n");
    const std::string quoted = "\"" + temp.path("Read Me.TXT") + "\"";
    // Quoted as one argument, and unquoted, split by the shell into two words.
    const std::vector<std::vector<std::string>> spellings = {
        {quoted}, {temp.dir() + "/Read", "Me.TXT"}};
    for (const auto& args : spellings) {
        std::filesystem::remove(temp.path("Read Me.pdf"));
        const ProcessResult result = desktop(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expectSoundPdf(temp.path("Read Me.pdf"));
        EXPECT_EQ(pdfinfo(temp.path("Read Me.pdf"), "Creator"), "Brevund Text To PDF Converter");
        EXPECT_EQ(pdfinfo(temp.path("Read Me.pdf"), "Page size"), "612 x 792 pts (letter)");
    }
}

TEST(DesktopCommandLine, AnExtensionOfAnotherLengthLosesFourCharactersAllTheSame)
{
    TempDir temp;
    writeFile(temp.path("notes"), "x");
    EXPECT_EQ(desktop({temp.path("notes")}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(temp.path("n.pdf")));
}

TEST(DesktopCommandLine, AFailedConversionExitsWithOne)
{
    TempDir temp;
    writeFile(temp.path("in.txt"), "x");
    std::filesystem::create_directory(temp.path("in.pdf"));  // the output path is a folder
    const ProcessResult result = desktop({temp.path("in.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Brevund Text To PDF Converter: Cannot write the file '" + temp.path("in.pdf")
                              + "': Is a directory\n");
}

TEST(DesktopCommandLine, WithoutAUsableArgumentTheWindowWouldOpen)
{
    TempDir temp;
    writeFile(temp.path("empty.txt"), "");
    writeFile(temp.path("a.txt"), "x");
    writeFile(temp.path("old.PDF"), "%PDF-1.2\r");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {temp.path("a.txt"), temp.path("a.txt")},  // two paths
        {temp.path("missing.txt")},
        {temp.path("empty.txt")},
        {"\""},
        {temp.path("old.PDF")},  // the output would be the input
    };
    const auto before = temp.snapshot();
    for (const auto& args : cases) {
        const ProcessResult result = desktop(args);
        EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(result.err, needsDisplay);
    }
    EXPECT_EQ(temp.snapshot(), before);
}

}  // namespace brevund::testing
