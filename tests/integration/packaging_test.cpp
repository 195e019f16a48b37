// The files an installed system gets, held against the validators of the desktop, AppStream and
// manual pages; and, where the Debian package is installed, the installed programs themselves.
#include <filesystem>

#include "readers.h"

namespace brevund::testing {

namespace {

const std::string packaging = PACKAGING_DIR;
const std::string appId = "example.brevund.txt2pdf";

// Runs a validator: it must succeed, with nothing on stderr and none of the given words on stdout.
void expectClean(const std::vector<std::string>& argv, const std::vector<std::string>& complaints = {})
{
    // The C.UTF-8 locale keeps each validator's messages untranslated, so the words looked for in
    // stdout are the ones it prints.
    const ProcessResult result = runProcess(argv, {"LC_ALL=C.UTF-8"});
    // Names the run by program and last argument, which is the file checked in every call here,
    // e.g. "appstreamcli …/example.brevund.txt2pdf.metainfo.xml".
    const std::string name = argv[0] + " " + argv.back();
    EXPECT_EQ(result.status, 0) << name << ":\n" << result.out << result.err;
    // A zero status is not enough: any text on stderr, even a warning, fails the check.
    EXPECT_EQ(result.err, "") << name;
    // Complaints are looked for in stdout only; an empty list checks just the status and stderr.
    for (const auto& complaint : complaints)
        EXPECT_EQ(result.out.find(complaint), std::string::npos) << name << ":\n" << result.out;
}

bool packageInstalled()
{
    // The format prints only the package's status words; a package that is absent, removed or half
    // installed gives other output, so only a complete install counts.
    return runProcess({"dpkg-query", "-W", "-f=${Status}", "brevund-txt2pdf"}).out == "install ok installed";
}

}  // namespace

TEST(Packaging, TheDesktopEntryMetadataManualPagesAndCompletionAreClean)
{
    // desktop-file-validate prints nothing for a clean file, not even a hint.
    for (const std::string& entry : {appId + ".desktop", appId + ".convert.desktop"}) {
        const ProcessResult desktop = runProcess({"desktop-file-validate", packaging + "/" + entry});
        EXPECT_EQ(desktop.status, 0) << entry;
        // Both streams are joined, so a message on either one fails the entry.
        EXPECT_EQ(desktop.out + desktop.err, "") << entry;
    }
    // "--no-net" keeps the check offline; only lines marked W: or E: fail, so informational notes
    // pass.
    expectClean({"appstreamcli", "validate", "--no-net", packaging + "/" + appId + ".metainfo.xml"}, {"W:", "E:"});
    for (const char* page : {"txt2pdf.1", "brevund-txt2pdf.1"}) {
        // "-ww" turns on every groff warning and "-z" discards the typeset output, leaving only
        // warnings on stderr for expectClean to catch.
        expectClean({"groff", "-ww", "-z", "-man", packaging + "/" + page});
        expectClean({"man", "--warnings", "-l", packaging + "/" + page});
    }
    // "bash -n" parses the completion script without running it, so only syntax errors fail.
    expectClean({"bash", "-n", packaging + "/txt2pdf.bash-completion"});

    // The menu entry opens the window and is offered for no file; text files are offered txt2pdf,
    // which reads them as Linux writes them, from an entry that stays out of the menu.
    const std::string entry = readFile(packaging + "/" + appId + ".desktop");
    EXPECT_EQ(entry.find("MimeType="), std::string::npos);
    EXPECT_NE(entry.find("\nExec=brevund-txt2pdf\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=" + appId + "\n"), std::string::npos);
    const std::string convert = readFile(packaging + "/" + appId + ".convert.desktop");
    EXPECT_NE(convert.find("\nMimeType=text/plain;\n"), std::string::npos);
    EXPECT_NE(convert.find("\nExec=txt2pdf %F\n"), std::string::npos);
    EXPECT_NE(convert.find("\nNoDisplay=true\n"), std::string::npos);
    EXPECT_NE(convert.find("\nName=Convert to PDF\n"), std::string::npos);
    const ProcessResult icon = runProcess({"file", "-b", packaging + "/" + appId + ".png"});
    // rfind at position 0 is a prefix test: file's description must begin with a 32 by 32 PNG.
    EXPECT_EQ(icon.out.rfind("PNG image data, 32 x 32,", 0), 0U) << icon.out;
}

TEST(Packaging, TheOptionsOfTheManualPageAndTheCompletionAreTheProgramsOwn)
{
    const std::string help = txt2pdf({"--help"}).out;
    const std::string manual = readFile(packaging + "/txt2pdf.1");
    const std::string completion = readFile(packaging + "/txt2pdf.bash-completion");
    for (const char* option : {"--output", "--output-dir", "--jobs", "--quiet", "--font", "--size", "--rotate",
                               "--paper", "--author", "--creator", "--keywords", "--subject", "--title", "--classic",
                               "--encoding", "--tab-size", "--font-file", "--missing", "--invalid", "--help", "--version",
                               "--landscape", "--margin", "--margin-top", "--margin-bottom", "--margin-left",
                               "--margin-right", "--compress", "--no-compress", "--header", "--footer",
                               "--line-numbers", "--wrap", "--wrap-marker", "--columns", "--ansi"}) {
        // For example, "--jobs" becomes "\-\-jobs", the form the manual page source holds.
        std::string escaped;  // as groff spells it
        for (char c : std::string(option))
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(help.find(option), std::string::npos) << option;
        EXPECT_NE(manual.find(escaped), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
}

TEST(Packaging, TheInstalledPackageConvertsAsTheBuildDoes)
{
    // Without the package there is nothing installed to compare, so the test is skipped, not
    // failed.
    if (!packageInstalled())
        GTEST_SKIP() << "the brevund-txt2pdf package is not installed";
    TempDir temp;
    struct Input {
        const char* path;
        const char* locale;
        const char* line;  // a line pdftotext gives back
    };
    const std::vector<Input> inputs = {
        {SAMPLE_TXT, "LC_ALL=C", "Page two begins here."},
#ifdef MULTISCRIPT_TXT
        // Every script, through the installed Unicode and font module.
        {MULTISCRIPT_TXT, "LC_ALL=C.UTF-8", "中文：我能吞下玻璃而不伤身体。"},
#endif
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.path);
        // Both runs get the same date, locale and paper. Because a PAPERSIZE entry is given, the
        // txt2pdf helper adds none of its own, so the two outputs can match byte for byte.
        const std::vector<std::string> fixedDate = {"SOURCE_DATE_EPOCH=1767225600", input.locale, "PAPERSIZE=letter"};
        const ProcessResult installed =
            runProcess({"/usr/bin/txt2pdf", input.path, "-o", temp.path("installed.pdf")}, fixedDate);
        ASSERT_EQ(installed.status, 0) << installed.err;
        // The build's run writes built.pdf, the reference that the installed program's output is
        // held against below.
        ASSERT_EQ(txt2pdf({input.path, "-o", temp.path("built.pdf")}, fixedDate).status, 0);
        expectSoundPdf(temp.path("installed.pdf"));
        EXPECT_NE(pdftotext(temp.path("installed.pdf")).find(input.line), std::string::npos);
        // EXPECT_TRUE, unlike EXPECT_EQ, prints neither file's bytes when they differ.
        EXPECT_TRUE(readFile(temp.path("installed.pdf")) == readFile(temp.path("built.pdf")));
    }

    const std::vector<std::string> files = {
        "/usr/bin/brevund-txt2pdf",
        "/usr/share/applications/" + appId + ".desktop",
        "/usr/share/applications/" + appId + ".convert.desktop",
        "/usr/share/metainfo/" + appId + ".metainfo.xml",
        "/usr/share/icons/hicolor/32x32/apps/" + appId + ".png",
        "/usr/share/icons/hicolor/scalable/apps/" + appId + ".svg",
        "/usr/share/bash-completion/completions/txt2pdf",
    };
    for (const auto& path : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    for (const char* page : {"txt2pdf", "brevund-txt2pdf"})
        EXPECT_EQ(runProcess({"man", "-w", page}).out, std::string("/usr/share/man/man1/") + page + ".1.gz\n");
    const ProcessResult completion = runProcess(
        {"bash", "-c", "source /usr/share/bash-completion/completions/txt2pdf && complete -p txt2pdf"});
    // Sourcing the script must register the completion function _txt2pdf for txt2pdf; "complete
    // -p" prints that registration.
    EXPECT_EQ(completion.out, "complete -F _txt2pdf txt2pdf\n") << completion.err;
}

}  // namespace brevund::testing
