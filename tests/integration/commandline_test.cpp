// txt2pdf as a command of a Linux system: option forms, standard input and output, several inputs.
#include <filesystem>
#include <set>

#include "readers.h"

namespace brevund::testing {

namespace {

// Every run in this file shares these settings: a fixed SOURCE_DATE_EPOCH, the C locale and letter
// paper, so two runs of one conversion can be compared byte for byte.
const std::vector<std::string> fixedDate = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C", "PAPERSIZE=letter"};

// Runs a bash script with txt2pdf as $T and the given words as $1, $2, ...
ProcessResult shell(const std::string& script, const std::vector<std::string>& words = {})
{
    // "test" fills $0 of the script, so the first of the given words becomes $1; $T is set ahead
    // of the script so each script can call the program without spelling its path.
    std::vector<std::string> argv = {"bash", "-c", "T='" TXT2PDF "'; " + script, "test"};
    argv.insert(argv.end(), words.begin(), words.end());
    return runProcess(argv, fixedDate);
}

// Runs a bash script on a terminal of its own; stdout and stderr both come back in out.
ProcessResult onTerminal(const TempDir& temp, const std::string& script)
{
    writeFile(temp.path("terminal.sh"), "T='" TXT2PDF "'\n" + script + "\n");
    // script -q drops its own start and end notes, -e passes on the child's exit status and -c
    // runs the command; the typescript goes to /dev/null, and what the terminal showed comes back
    // on script's standard output.
    return runProcess({"script", "-qec", "bash " + temp.path("terminal.sh"), "/dev/null"}, fixedDate);
}

std::vector<std::string> linesOf(const std::string& text)
{
    // Splits at each newline and drops it; a last piece without a newline is still kept, and empty
    // text gives no lines.
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Text in several 32000-character chunks of output, with both line ends and a form feed.
std::string longText()
{
    std::string text;
    for (int line = 0; line < 6000; ++line)
        text += "Line " + std::to_string(line) + (line % 3 == 0 ? " ends in a CR alone\r" : " (and more)\r\n");
    // The form feed starts a page of its own, and tests look for "Last page" to know the end of
    // the input came through.
    return text + "\fLast page";
}

}  // namespace

TEST(CommandLine, EveryFormOfAnOptionMakesTheSameFile)
{
    TempDir temp;
    writeFile(temp.path("in.txt"), "Forms\r\n");
    writeFile(temp.path("-dash.txt"), "Forms\r\n");
    // The three spellings are separate values, "=" forms, and an attached -o value with "--"
    // before the input; the third also gives --size 7 and then --size=14, so the later value must
    // win.
    const std::vector<std::vector<std::string>> spellings = {
        {temp.path("in.txt"), "--size", "14", "--paper", "legal", "--no-compress", "-o", temp.path("1.pdf")},
        {"--size=14", "--paper=legal", "--no-compress", "--output=" + temp.path("2.pdf"), temp.path("in.txt")},
        {"-o" + temp.path("3.pdf"), "--no-compress", "--size", "7", "--size=14", "--paper", "legal", "--",
         temp.path("in.txt")},
    };
    for (const auto& args : spellings) {
        const ProcessResult result = txt2pdf(args, fixedDate);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    const std::string first = readFile(temp.path("1.pdf"));
    expectSoundPdf(temp.path("1.pdf"));
    // Legal paper is 8.5 by 14 inches, which at 72 points an inch is 612 x 1008, so --paper legal
    // reached the page.
    EXPECT_EQ(pdfinfo(temp.path("1.pdf"), "Page size"), "612 x 1008 pts");
    // With --no-compress the content stream is readable, and the font operator shows size 14, not
    // the 7 given first in the third spelling.
    EXPECT_NE(first.find("/F1 14 Tf"), std::string::npos);
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print two whole PDFs.
    EXPECT_TRUE(readFile(temp.path("2.pdf")) == first);
    EXPECT_TRUE(readFile(temp.path("3.pdf")) == first);

    // After "--" a name that starts with a dash is an INPUT.
    const ProcessResult dash = shell("cd \"$1\" && \"$T\" -- -dash.txt", {temp.dir()});
    EXPECT_EQ(dash.status, 0) << dash.err;
    // With no -o the PDF lands beside the input, its .txt replaced by .pdf.
    expectSoundPdf(temp.path("-dash.pdf"));
}

TEST(CommandLine, UsageErrorsKeepTheirStyle)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus", "a"}, "txt2pdf: unknown option '--bogus'\n"},
        {{"a", "--size"}, "txt2pdf: --size needs a value\n"},
        {{"--size=12pt", "a"}, "txt2pdf: --size: '12pt' is not a whole number\n"},
        {{"--classic", "a", "b", "-o", "x.pdf"},
         "txt2pdf: -o takes one INPUT only with --classic; give --output-dir DIR for several\n"},
        {{"a", "--tab-size=65"}, "txt2pdf: --tab-size must be from 1 to 64\n"},
        {{"a", "-o", ""}, "txt2pdf: -o needs a file name\n"},
        {{"a", "--output-dir", ""}, "txt2pdf: --output-dir needs a folder name\n"},
    };
    for (const auto& [args, message] : cases) {
        const ProcessResult result = txt2pdf(args);
        EXPECT_EQ(result.status, 2) << message;
        // Every usage error ends with the same hint line, exits with 2 and writes nothing to
        // standard output.
        EXPECT_EQ(result.err, message + "Try 'txt2pdf --help' for more information.\n");
        EXPECT_EQ(result.out, "");
    }
}

// Two spellings of one folder, one through a symbolic link: their files are the same files.
TEST(CommandLine, InputsReachingOneFileThroughALinkedFolderAreRefused)
{
    TempDir temp;
    std::filesystem::create_directory(temp.path("d"));
    // The link's target is the relative name "d", so dl resolves to the folder beside it inside
    // the temporary folder.
    std::filesystem::create_directory_symlink("d", temp.path("dl"));
    writeFile(temp.path("d/x.txt"), "x\r\n");
    writeFile(temp.path("d/a"), "a\r\n");
    writeFile(temp.path("d/a.pdf"), "not a PDF, an input");
    // In the first case x.txt is one file reached by two spellings, so the two jobs would write
    // one PDF, and the message names it through the second spelling; in the second, the PDF of d/a
    // is d/a.pdf, also given as an input through dl.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-j", "2", "d/x.txt", "dl/x.txt"}, "txt2pdf: 'dl/x.txt' and 'd/x.txt' would both be written to 'dl/x.pdf'\n"},
        {{"d/a", "dl/a.pdf"}, "txt2pdf: 'd/a' would be written to 'd/a.pdf', which is also an INPUT\n"},
    };
    // Taken before both runs: a refusal must change nothing, above all d/a.pdf, which is an input
    // and holds no PDF.
    const auto before = temp.snapshot();
    for (const auto& [args, message] : cases) {
        // The temporary folder is $0 of the sh script: it changes into it and execs the program
        // there, since the cases name their inputs relative to it.
        std::vector<std::string> argv = {"sh", "-c", "cd \"$0\" && exec \"$@\"", temp.dir(), TXT2PDF};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult result = runProcess(argv);
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_EQ(result.err, message + "Try 'txt2pdf --help' for more information.\n");
    }
    EXPECT_EQ(temp.changesSince(before), "");
}

// BREVUND_ISA forces the kernels of a narrower ISA on the whole program, which writes the same bytes;
// a name of none is refused before anything is converted.
TEST(CommandLine, BrevundIsaForcesTheKernelsOrIsRefused)
{
    TempDir temp;
    // The golden PDF of the sample is the bytes each forced ISA must write as well.
    const std::string golden = readFile(std::string(GOLDEN_DIR) + "/sample-default.pdf");
    for (const std::string isa : {"portable", "sse2"}) {
        std::vector<std::string> env = fixedDate;
        env.push_back("BREVUND_ISA=" + isa);
        const ProcessResult result = runProcess({TXT2PDF, "--classic", SAMPLE_TXT, "-o", temp.path(isa + ".pdf")}, env);
        EXPECT_EQ(result.status, 0) << isa << ": " << result.err;
        EXPECT_TRUE(readFile(temp.path(isa + ".pdf")) == golden) << isa;
    }
    const ProcessResult refused =
        runProcess({TXT2PDF, "--classic", SAMPLE_TXT, "-o", temp.path("refused.pdf")}, {"BREVUND_ISA=avx-512"});
    EXPECT_EQ(refused.status, 2);
    // "avx-512" differs from the accepted "avx512" only by its dash, and the message lists the
    // names that are accepted.
    EXPECT_EQ(refused.err, "txt2pdf: BREVUND_ISA=avx-512: not one of portable, sse2, avx2, avx512\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path("refused.pdf")));
}

TEST(CommandLine, PipesGiveTheSameBytesAsFiles)
{
    TempDir temp;
    writeFile(temp.path("in.txt"), longText());
    // One title for all: a file's own would be its name, and standard input has none.
    ASSERT_EQ(txt2pdf({temp.path("in.txt"), "--title=T", "-o", temp.path("files.pdf")}, fixedDate).status, 0);
    const std::string reference = readFile(temp.path("files.pdf"));
    expectSoundPdf(temp.path("files.pdf"));
    EXPECT_NE(pdftotext(temp.path("files.pdf")).find("Last page"), std::string::npos);

    // "-" as INPUT is standard input and as the -o value standard output; with no -o, input from
    // "-" goes to standard output, as the second way shows.
    const std::pair<const char*, std::string> ways[] = {
        {"a pipe into a file", "cat \"$1\" | \"$T\" --title=T - -o \"$2\""},
        {"a pipe to standard output", "cat \"$1\" | \"$T\" --title=T - | cat > \"$2\""},
        {"a file to a pipe", "\"$T\" --title=T \"$1\" -o - | cat > \"$2\""},
        {"a redirected file to a redirected file", "\"$T\" --title=T - -o - < \"$1\" > \"$2\""},
    };
    for (const auto& [name, script] : ways) {
        // pipefail makes a failure of txt2pdf inside a pipeline show in the status instead of the
        // last cat's success.
        const ProcessResult result = shell("set -o pipefail; " + script, {temp.path("in.txt"), temp.path("out.pdf")});
        EXPECT_EQ(result.status, 0) << name << ": " << result.err;
        EXPECT_EQ(result.err, "") << name;
        EXPECT_TRUE(readFile(temp.path("out.pdf")) == reference) << name;
    }
}

TEST(CommandLine, AClassicLineLongerThanTheReadersBlockGivesTheSameBytesFromAPipe)
{
    // A file's long line is read twice, once for its form feeds and trailing spaces and once for its
    // pieces; a pipe's is held whole.
    std::string line;
    for (int word = 0; word < 60000; ++word)
        line += word % 5000 == 4999 ? "\f(page) " : word % 7 == 0 ? "back\\slash " : "word ";
    TempDir temp;
    writeFile(temp.path("in.txt"), "first\r\n" + line + std::string(300000, ' ') + "\r\nlast\r\n");
    ASSERT_EQ(txt2pdf({"--classic", temp.path("in.txt"), "-o", temp.path("file.pdf")}, fixedDate).status, 0);
    expectSoundPdf(temp.path("file.pdf"));
    const ProcessResult piped = shell("set -o pipefail; cat \"$1\" | \"$T\" --classic - -o \"$2\"",
                                      {temp.path("in.txt"), temp.path("pipe.pdf")});
    EXPECT_EQ(piped.status, 0) << piped.err;
    // The file path reads the line twice and the pipe path holds it whole, yet both must give the
    // same bytes.
    EXPECT_TRUE(readFile(temp.path("pipe.pdf")) == readFile(temp.path("file.pdf")));
    EXPECT_NE(pdftotext(temp.path("file.pdf")).find("last"), std::string::npos);
}

TEST(CommandLine, TheDefaultReadingTakesPipesAsFiles)
{
    // Text beyond Windows-1252 is read more than once (which characters, then the pages): from a pipe too.
    TempDir temp;
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += "\tЛиния " + std::to_string(line) + " 中文 ελληνικά\n";
    writeFile(temp.path("in.txt"), text);
    const std::vector<std::string> utf8 = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8", "PAPERSIZE=letter"};
    ASSERT_EQ(txt2pdf({temp.path("in.txt"), "--title=T", "-o", temp.path("files.pdf")}, utf8).status, 0);
    const std::string reference = readFile(temp.path("files.pdf"));
    expectSoundPdf(temp.path("files.pdf"));
    EXPECT_NE(pdftotext(temp.path("files.pdf")).find("Линия 2999 中文 ελληνικά"), std::string::npos);

    const std::pair<const char*, std::string> ways[] = {
        {"a pipe into a file", "cat \"$1\" | \"$T\" --title=T - -o \"$2\""},
        {"a pipe to standard output", "cat \"$1\" | \"$T\" --title=T - | cat > \"$2\""},
    };
    for (const auto& [name, script] : ways) {
        // Removed before each way, so a file left by the previous way cannot pass the comparison.
        std::filesystem::remove(temp.path("out.pdf"));
        // bash is run directly rather than through shell(), which would set the C locale in place
        // of C.UTF-8.
        const ProcessResult result = runProcess(
            {"bash", "-c", "set -o pipefail; T='" TXT2PDF "'; " + script, "test", temp.path("in.txt"),
             temp.path("out.pdf")},
            utf8);
        EXPECT_EQ(result.status, 0) << name << ": " << result.err;
        EXPECT_TRUE(readFile(temp.path("out.pdf")) == reference) << name;
    }
    // A fault found by the first pass has its place in standard input.
    const ProcessResult bad = runProcess({"bash", "-c", "printf 'ok\\n\\xFF\\n' | '" TXT2PDF "' - -o \"$1\"", "test",
                                          temp.path("bad.pdf")},
                                         utf8);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "txt2pdf: -:2:1: bytes that are not valid text in this encoding (UTF-8): \\xFF\n"
              "--encoding=ISO-8859-1 decodes the whole file.\n"
              "--invalid=replace converts it with U+FFFD in place of such bytes.\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path("bad.pdf")));
    // No place for the copy: the reason, and no output.
    const ProcessResult nowhere = runProcess({"bash", "-c", "printf '\\xD0\\x96\\n' | '" TXT2PDF "' - -o \"$1\"", "test",
                                              temp.path("nowhere.pdf")},
                                             {"LC_ALL=C.UTF-8", "TMPDIR=" + temp.path("missing-dir")});
    // TMPDIR names a folder that does not exist, so the temporary copy of standard input that this
    // text needs cannot be made.
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "txt2pdf: Cannot make a temporary copy of the input in '" + temp.path("missing-dir")
                           + "': No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path("nowhere.pdf")));
}

TEST(CommandLine, StandardStreamsFailLikeFiles)
{
    TempDir temp;
    writeFile(temp.path("in.txt"), longText());
    const std::string before = readFile(temp.path("in.txt"));
    const std::string title = "txt2pdf: ";
    const std::tuple<const char*, std::string, std::string> cases[] = {
        // Uncompressed, the output is larger than a pipe holds.
        {"a full device", "\"$T\" --no-compress \"$1\" -o - > /dev/full",
         title + "Cannot write the file '-': No space left on device\n"},
        {"a reader that goes away", "set -o pipefail; \"$T\" --no-compress \"$1\" -o - | head -c 100 > /dev/null",
         title + "Cannot write the file '-': Broken pipe\n"},
        {"an empty pipe", "printf '' | \"$T\" - -o \"$2\"", title + "Standard input is empty.\n"},
        {"an empty pipe, classic", "printf '' | \"$T\" --classic - -o \"$2\"", title + "File '-' does not exist.\n"},
        {"the output appended to the input", "\"$T\" \"$1\" -o - >> \"$1\"",
         title + "Input and output must be different files.\n"},
    };
    for (const auto& [name, script, message] : cases) {
        // In the /dev/full case a write fails for lack of space; head -c 100 closes its end after
        // 100 bytes, so later writes fail with a broken pipe, and status 1 with that message shows
        // it was reported, not left silent.
        const ProcessResult result = shell(script, {temp.path("in.txt"), temp.path("out.pdf")});
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.err, message) << name;
        // No case may leave out.pdf, even those that write to "-" or fail before writing.
        EXPECT_FALSE(std::filesystem::exists(temp.path("out.pdf"))) << name;
        // The input must be unchanged, which matters most when standard output is appended to the
        // input itself.
        EXPECT_TRUE(readFile(temp.path("in.txt")) == before) << name;
    }
}

TEST(CommandLine, SeveralInputsEachGetTheirPdfAndEveryFailureIsNamed)
{
    TempDir temp;
    std::filesystem::create_directory(temp.path("out"));
    writeFile(temp.path("a.txt"), "First\r\n");
    writeFile(temp.path("c.txt"), longText());
    writeFile(temp.path("empty.txt"), "");
    const std::vector<std::string> inputs = {temp.path("a.txt"), temp.path("missing.txt"), temp.path("c.txt"),
                                             temp.path("empty.txt")};
    // Run once with each PDF beside its input and once into --output-dir.
    for (const std::vector<std::string>& where : {std::vector<std::string>{}, {"--output-dir", temp.path("out")}}) {
        const std::string dir = where.empty() ? temp.dir() : temp.path("out");
        std::vector<std::string> args = {"-j", "2"};
        args.insert(args.end(), where.begin(), where.end());
        args.insert(args.end(), inputs.begin(), inputs.end());
        const ProcessResult result = txt2pdf(args, fixedDate);
        // Status 1 because two inputs fail, while the other two are still converted.
        EXPECT_EQ(result.status, 1);
        const std::vector<std::string> lines = linesOf(result.err);
        // A multiset, since with two jobs the order of the messages varies from run to run, while
        // duplicates are still counted.
        const std::multiset<std::string> messages(lines.begin(), lines.end());
        const std::string missing = temp.path("missing.txt");
        const std::string empty = temp.path("empty.txt");
        // Each failed input gets its reason and then a "was not converted" line.
        EXPECT_EQ(messages, (std::multiset<std::string>{
                                "txt2pdf: File '" + missing + "' does not exist.",
                                "txt2pdf: File '" + empty + "' is empty.",
                                "txt2pdf: '" + missing + "' was not converted",
                                "txt2pdf: '" + empty + "' was not converted",
                            }));
        expectSoundPdf(dir + "/a.pdf");
        expectSoundPdf(dir + "/c.pdf");
        EXPECT_NE(pdftotext(dir + "/c.pdf").find("Last page"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir + "/missing.pdf"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/empty.pdf"));
    }
    // Each PDF is the one its input makes alone.
    ASSERT_EQ(txt2pdf({temp.path("c.txt"), "-o", temp.path("alone.pdf")}, fixedDate).status, 0);
    // out/c.pdf comes from the --output-dir run, made alongside other inputs; it must match the
    // PDF c.txt gives alone.
    EXPECT_TRUE(readFile(temp.path("out/c.pdf")) == readFile(temp.path("alone.pdf")));
}

TEST(CommandLine, MessagesOfParallelConversionsStayWholeLines)
{
    TempDir temp;
    std::vector<std::string> args = {"--jobs=8"};
    std::set<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string input = temp.path("missing-with-a-long-name-" + std::to_string(i) + ".txt");
        args.push_back(input);
        expected.insert("txt2pdf: File '" + input + "' does not exist.");
        expected.insert("txt2pdf: '" + input + "' was not converted");
    }
    const ProcessResult result = txt2pdf(args);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = linesOf(result.err);
    // With 40 missing inputs over 8 jobs, a line torn by another job's write would appear as a
    // line not in the set.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
    // Same set and same count of 80 lines means each expected line appears exactly once.
    EXPECT_EQ(lines.size(), expected.size());
}

TEST(CommandLine, OnATerminalALongConversionShowsItsProgress)
{
    TempDir temp;
    // Standard input that takes two seconds: the progress line shows after one.
    const std::string slowInput = "(printf 'first\\r\\n'; sleep 2; printf 'second\\r\\n') | \"$T\" - -o " +
                                  temp.path("out.pdf");
    const ProcessResult shown = onTerminal(temp, slowInput);
    EXPECT_EQ(shown.status, 0) << shown.out;
    // The progress line starts with a carriage return, so it rewrites itself in place, and it
    // shows a rate in B/s.
    EXPECT_NE(shown.out.find("\rtxt2pdf: "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(" B/s"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find('%'), std::string::npos) << "standard input has no known length";
    expectSoundPdf(temp.path("out.pdf"));

    // --quiet comes after the -o value, so options are also taken after the INPUT.
    const ProcessResult quiet = onTerminal(temp, slowInput + " --quiet");
    EXPECT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out, "");

    // With stderr not a terminal, nothing but the PDF.
    const ProcessResult piped = onTerminal(temp, slowInput + " 2> " + temp.path("err.txt"));
    EXPECT_EQ(piped.status, 0) << piped.out;
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(readFile(temp.path("err.txt")), "");

    const ProcessResult refused = onTerminal(temp, "printf 'x' | \"$T\" -");
    // Standard output is the terminal here, so writing the PDF to it is a usage error, status 2.
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("txt2pdf: will not write a PDF to a terminal"), std::string::npos) << refused.out;
}

}  // namespace brevund::testing
