// The desktop program's command-line mode, run as a process where there is no display.
#include <sys/stat.h>

#include <filesystem>

#include "readers.h"

namespace brevund::testing {

namespace {

using Environment = std::vector<std::string>;

// Where no window can open: no display named at all, or displays named that nothing serves.
const std::pair<const char*, Environment> withoutADisplay[] = {
    {"no display", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}},
    {"displays that do not answer",
     {"DISPLAY=:4093", "WAYLAND_DISPLAY=brevund-nowhere-4093", "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM="}},
};

// Bounded in time, so that a window that opened after all fails the test instead of hanging it.
ProcessResult desktop(const std::vector<std::string>& args, const Environment& env = withoutADisplay[0].second)
{
    std::vector<std::string> argv = {"timeout", "60", BREVUND_TXT2PDF};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, env);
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
    for (const auto& [where, env] : withoutADisplay)
    for (const auto& args : spellings) {
        std::filesystem::remove(temp.path("Read Me.pdf"));
        const ProcessResult result = desktop(args, env);
        EXPECT_EQ(result.status, 0) << where << ": " << result.err;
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
    for (const auto& [where, env] : withoutADisplay) {
        const ProcessResult result = desktop({temp.path("in.txt")}, env);
        EXPECT_EQ(result.status, 1) << where;
        EXPECT_EQ(result.err, "Brevund Text To PDF Converter: Cannot write the file '" + temp.path("in.pdf")
                                  + "': Is a directory\n");
    }
}

TEST(DesktopCommandLine, AFailedConversionLeavesTheOldOutputAsItWas)
{
    // An input that passes the length check but cannot be read, by a user other than root.
    TempDir temp;
    chmod(temp.dir().c_str(), 0777);
    const std::string program = temp.path("brevund-txt2pdf");
    std::filesystem::copy_file(BREVUND_TXT2PDF, program);
    chmod(program.c_str(), 0755);
    writeFile(temp.path("secret.txt"), "secret\r\n");
    chmod(temp.path("secret.txt").c_str(), 0000);
    writeFile(temp.path("secret.pdf"), "old PDF");
    chmod(temp.path("secret.pdf").c_str(), 0666);
    const auto before = temp.snapshot();
    const ProcessResult result = runAsUser({"env", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", program,
                                            temp.path("secret.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Brevund Text To PDF Converter: Cannot open the file '" + temp.path("secret.txt")
                              + "': Permission denied\n");
    EXPECT_EQ(temp.changesSince(before), "");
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
    for (const auto& [where, env] : withoutADisplay)
    for (const auto& args : cases) {
        const ProcessResult result = desktop(args, env);
        EXPECT_EQ(result.status, 2) << where << ": " << (args.empty() ? "" : args[0]);
        EXPECT_EQ(result.err, needsDisplay);
    }
    EXPECT_EQ(temp.changesSince(before), "");
}

TEST(DesktopCommandLine, TheToolkitTakesNoneOfTheArguments)
{
    // Words that the toolkit would read as its own options are parts of the one path here.
    TempDir temp;
    const std::vector<std::pair<std::string, std::string>> options = {
        {"-platform", "b.txt"}, {"-style", "b.txt"}};
    for (const auto& [option, rest] : options) {
        const std::string name = "a " + option + " " + rest;
        writeFile(temp.path(name), "Hello\r\n");
        // The window's own platform: the conversion runs in the window's load handler.
        const ProcessResult result =
            desktop({temp.path("a"), option, rest}, {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + temp.dir()});
        EXPECT_EQ(result.status, 0) << option << ": " << result.err;
        EXPECT_EQ(result.err, "") << option;
        expectSoundPdf(temp.path(name.substr(0, name.size() - 4) + ".pdf"));
    }
}

}  // namespace brevund::testing
