// What the default reading takes from the system and from its input when the command line does not
// say: the paper (libpaper, then the locale) and the title.
#include <filesystem>

#include "readers.h"

namespace brevund::testing {

namespace {

// txt2pdf with the paper settings of env and none of the calling environment's.
ProcessResult txt2pdfWithout(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // The command runs through env, which is given "-u NAME" for each of the three paper variables
    // that the case's env does not set, so a setting from the calling environment cannot reach the
    // program and change the page.
    std::vector<std::string> argv = {"env"};
    for (const std::string name : {"PAPERSIZE", "PAPERCONF", "LC_ALL"}) {
        // A variable counts as given only when an entry begins with its name followed by "=":
        // "PAPERSIZE=a4" keeps PAPERSIZE, while an entry such as "PAPERSIZEX=1" would not.
        const bool given = std::any_of(env.begin(), env.end(),
                                       [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
        if (!given)
            argv.insert(argv.end(), {"-u", name});
    }
    // The program and its arguments go after every -u option, as env expects its command to come
    // last.
    argv.push_back(TXT2PDF);
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, env);
}

}  // namespace

TEST(SystemDefaults, ThePageIsThePaperTheSystemIsSetUpFor)
{
    TempDir temp;
    writeFile(temp.path("in.txt"), "Paper\n");
    writeFile(temp.path("papersize"), "a4\n");
    // A PAPERCONF path to a file that is never written, so libpaper finds neither a variable nor a
    // file.
    const std::string nowhere = "PAPERCONF=" + temp.path("no-papersize");
    struct Case {
        std::vector<std::string> env;
        std::vector<std::string> options;
        const char* size;
    };
    // The cases show the order of precedence: PAPERSIZE wins over a PAPERCONF file (letter over
    // the file's a4), --paper wins over PAPERSIZE, and --classic takes letter whatever the system
    // says unless --paper is also given; "8.5x11in" with --landscape turns 612 x 792 into 792 x
    // 612.
    const Case cases[] = {
        {{"PAPERSIZE=a4"}, {}, "595 x 842 pts (A4)"},
        {{"PAPERSIZE=A5"}, {}, "420 x 595 pts (A5)"},
        {{"PAPERCONF=" + temp.path("papersize")}, {}, "595 x 842 pts (A4)"},
        {{"PAPERSIZE=letter", "PAPERCONF=" + temp.path("papersize")}, {}, "612 x 792 pts (letter)"},
        {{"PAPERSIZE=a4"}, {"--landscape"}, "842 x 595 pts (A4)"},
        {{"PAPERSIZE=a4"}, {"--paper", "legal"}, "612 x 1008 pts"},
        {{"PAPERSIZE=a4"}, {"--paper", "8.5x11in", "--landscape"}, "792 x 612 pts (letter)"},
        {{"PAPERSIZE=a4"}, {"--classic"}, "612 x 792 pts (letter)"},  // the desktop program's page
        {{"PAPERSIZE=a4"}, {"--classic", "--paper", "a5"}, "420 x 595 pts (A5)"},
        // Neither variable nor file: the locale's paper (the C locale's is A4).
        {{nowhere, "LC_PAPER=C"}, {}, "595 x 842 pts (A4)"},
    };
    for (const auto& [env, options, size] : cases) {
        std::vector<std::string> args = {temp.path("in.txt"), "-o", temp.path("out.pdf")};
        args.insert(args.end(), options.begin(), options.end());
        const ProcessResult result = txt2pdfWithout(args, env);
        // The test stops at the first failed conversion, since pdfinfo would otherwise read the
        // out.pdf left by the case before.
        ASSERT_EQ(result.status, 0) << env.front() << ": " << result.err;
        // The message names the first environment entry and the last argument, which is the case's
        // last option or the output path when it has none.
        EXPECT_EQ(pdfinfo(temp.path("out.pdf"), "Page size"), size) << env.front() << " " << args.back();
    }
}

TEST(SystemDefaults, ALocaleWithLetterPaperGivesLetter)
{
    // A private locale folder: en_US defined as the C library defines it, with its letter paper.
    TempDir temp;
    std::filesystem::create_directory(temp.path("locales"));
    const ProcessResult made =
        runProcess({"localedef", "-i", "en_US", "-f", "UTF-8", temp.path("locales/en_US.UTF-8")});
    // The test is skipped when the locale folder was not made; its existence decides, not
    // localedef's status, and localedef's error text goes with the skip.
    if (!std::filesystem::exists(temp.path("locales/en_US.UTF-8")))
        GTEST_SKIP() << "localedef cannot build en_US here: " << made.err;
    writeFile(temp.path("in.txt"), "Paper\n");
    // LOCPATH points the C library at the private locales and PAPERCONF at a missing file, so the
    // paper can only come from LC_PAPER; LC_ALL is not given, so txt2pdfWithout removes it and it
    // cannot override LC_PAPER.
    const std::vector<std::string> env = {"LOCPATH=" + temp.path("locales"), "PAPERCONF=" + temp.path("none"),
                                          "LC_PAPER=en_US.UTF-8"};
    const ProcessResult result = txt2pdfWithout({temp.path("in.txt"), "-o", temp.path("out.pdf")}, env);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(pdfinfo(temp.path("out.pdf"), "Page size"), "612 x 792 pts (letter)");
}

// Without -o, each output is written beside its input with the extension replaced by ".pdf", and
// the title is the input's base name; --title replaces it, while --classic and standard input
// leave it empty.
TEST(SystemDefaults, EachDocumentIsTitledWithItsInputsName)
{
    TempDir temp;
    std::filesystem::create_directory(temp.path("notes"));
    writeFile(temp.path("notes/one.txt"), "One\n");
    writeFile(temp.path("notes/two.log"), "Two\n");
    ASSERT_EQ(txt2pdf({temp.path("notes/one.txt"), temp.path("notes/two.log")}).status, 0);
    EXPECT_EQ(pdfinfo(temp.path("notes/one.pdf"), "Title"), "one.txt");
    EXPECT_EQ(pdfinfo(temp.path("notes/two.pdf"), "Title"), "two.log");
    ASSERT_EQ(txt2pdf({temp.path("notes/one.txt"), "--title", "Given"}).status, 0);
    EXPECT_EQ(pdfinfo(temp.path("notes/one.pdf"), "Title"), "Given");
    ASSERT_EQ(txt2pdf({"--classic", temp.path("notes/one.txt")}).status, 0);
    EXPECT_EQ(pdfinfo(temp.path("notes/one.pdf"), "Title"), "");
    // TXT2PDF is joined into the single-quoted script by literal concatenation; "test" becomes $0
    // and the output path $1.
    const ProcessResult piped = runProcess(
        {"bash", "-c", "printf 'Piped\\n' | '" TXT2PDF "' - -o \"$1\"", "test", temp.path("piped.pdf")});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(pdfinfo(temp.path("piped.pdf"), "Title"), "");
}

}  // namespace brevund::testing
