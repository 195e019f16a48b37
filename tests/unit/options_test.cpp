#include <gtest/gtest.h>

#include "cli/options.h"

namespace brevund {

TEST(Options, DefaultsAreTheWindowsDefaults)
{
    const CliOptions options = parseOptions({"notes.txt"});
    EXPECT_EQ(options.inputs, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(options.outputs, std::vector<std::string>{"notes.pdf"});
    EXPECT_EQ(options.font, "Times-Roman");
    EXPECT_EQ(options.size, 10);
    EXPECT_EQ(options.rotate, 0);
    EXPECT_EQ(options.pwidth, 8.5F);
    EXPECT_EQ(options.pheight, 11.0F);
    EXPECT_EQ(options.creator, "Brevund Text To PDF Converter");
    EXPECT_EQ(options.author, "");
    EXPECT_EQ(options.jobs, 0U);
    EXPECT_FALSE(options.quiet);
}

TEST(Options, OptionsMayStandBeforeOrAfterTheInput)
{
    const CliOptions options = parseOptions({"--font", "Courier", "in.txt", "--size", "12", "-o", "x.pdf",
                                             "--rotate", "270", "--paper", "14x11", "--title", "T", "--author", "A"});
    EXPECT_EQ(options.font, "Courier");
    EXPECT_EQ(options.size, 12);
    EXPECT_EQ(options.outputs, std::vector<std::string>{"x.pdf"});
    EXPECT_EQ(options.rotate, 270);
    EXPECT_EQ(options.pwidth, 14.0F);
    EXPECT_EQ(options.pheight, 11.0F);
    EXPECT_EQ(options.title, "T");
    EXPECT_EQ(options.author, "A");
    EXPECT_EQ(parseOptions({"--paper", "legal", "a"}).pheight, 14.0F);
    EXPECT_EQ(parseOptions({"--", "-dash.txt"}).inputs, std::vector<std::string>{"-dash.txt"});
}

TEST(Options, ValuesTakeEveryGnuForm)
{
    const std::vector<std::vector<std::string>> spellings = {
        {"--size=12", "--output=x.pdf", "in.txt"},
        {"--size", "12", "-o", "x.pdf", "in.txt"},
        {"in.txt", "--size", "12", "-ox.pdf"},
        {"--size", "7", "--size=12", "in.txt", "-o", "y.pdf", "-o", "x.pdf"},  // the last one counts
    };
    for (const auto& args : spellings) {
        const CliOptions options = parseOptions(args);
        EXPECT_EQ(options.size, 12) << args.front();
        EXPECT_EQ(options.inputs, std::vector<std::string>{"in.txt"}) << args.front();
        EXPECT_EQ(options.outputs, std::vector<std::string>{"x.pdf"}) << args.front();
    }
    EXPECT_EQ(parseOptions({"--rotate", "-90", "a"}).rotate, -90);
    EXPECT_EQ(parseOptions({"--author", "--title", "a"}).author, "--title");
    EXPECT_EQ(parseOptions({"-j4", "-q", "a"}).jobs, 4U);
    EXPECT_TRUE(parseOptions({"a", "--quiet"}).quiet);
    EXPECT_EQ(parseOptions({"a", "--", "--size=3", "-x"}).inputs, (std::vector<std::string>{"a", "--size=3", "-x"}));
}

TEST(Options, EachInputHasItsOwnOutput)
{
    EXPECT_EQ(parseOptions({"a.txt", "dir/b", "c.v2/.hidden"}).outputs,
              (std::vector<std::string>{"a.pdf", "dir/b.pdf", "c.v2/.hidden.pdf"}));
#ifdef _WIN32
    // The system's own separator joins the folder and the name.
    EXPECT_EQ(parseOptions({"--output-dir", "out", "a.txt", "dir\\b"}).outputs,
              (std::vector<std::string>{"out\\a.pdf", "out\\b.pdf"}));
#else
    EXPECT_EQ(parseOptions({"--output-dir", "out", "a.txt", "dir/b"}).outputs,
              (std::vector<std::string>{"out/a.pdf", "out/b.pdf"}));
#endif
    EXPECT_EQ(parseOptions({"--output-dir=out/", "dir/b.txt"}).outputs, std::vector<std::string>{"out/b.pdf"});
    // Standard input goes to standard output unless -o names a file.
    EXPECT_EQ(parseOptions({"-"}).outputs, std::vector<std::string>{"-"});
    EXPECT_EQ(parseOptions({"-", "-o", "x.pdf"}).outputs, std::vector<std::string>{"x.pdf"});
    EXPECT_EQ(parseOptions({"a.txt", "-o", "-"}).outputs, std::vector<std::string>{"-"});
}

TEST(Options, TheDefaultReadingsSettingsAreKept)
{
    const CliOptions defaults = parseOptions({"a"});
    EXPECT_FALSE(defaults.classic);
    EXPECT_FALSE(defaults.compress);
    EXPECT_EQ(defaults.encoding, "");
    EXPECT_EQ(defaults.tabSize, 8);
    EXPECT_EQ(defaults.fontFile, "");
    EXPECT_EQ(defaults.missing, MissingGlyphs::Error);

    const CliOptions given = parseOptions({"a", "--classic", "--compress", "--encoding=latin1", "--tab-size", "4",
                                           "--font-file", "f.ttf", "--missing=replace"});
    EXPECT_TRUE(given.classic);
    EXPECT_TRUE(given.compress);
    EXPECT_EQ(given.encoding, "latin1");
    EXPECT_EQ(given.tabSize, 4);
    EXPECT_EQ(given.fontFile, "f.ttf");
    EXPECT_EQ(given.missing, MissingGlyphs::Replace);
    EXPECT_EQ(parseOptions({"a", "--tab-size=1"}).tabSize, 1);
    EXPECT_EQ(parseOptions({"a", "--tab-size=64"}).tabSize, 64);
    EXPECT_EQ(parseOptions({"--missing", "error", "a"}).missing, MissingGlyphs::Error);
}

TEST(Options, TheChineseFontNameBecomesItsCodePageBytes)
{
    EXPECT_EQ(parseOptions({"--font", "\xE5\xAE\x8B\xE4\xBD\x93", "a"}).font, "\xCB\xCE\xCC\xE5");
}

#if BREVUND_DEFAULT_READING
TEST(Options, WithoutClassicTheFontIsAnyFamilyName)
{
    for (const char* family : {"DejaVu Sans Mono", "Noto Sans CJK SC", "F(1)"}) {
        EXPECT_EQ(parseOptions({"--font", family, "a"}).font, family);
        EXPECT_FALSE(isPdfFontName(family)) << family;
    }
    EXPECT_TRUE(isPdfFontName("Courier-Bold"));
}
#endif

TEST(Options, RefusesWhatCannotMakeAValidDocument)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a", "b", "-o", "x.pdf"},
        {"--bogus", "a"},
        {"a", "--size"},
        {"--size", "0", "a"},
        {"--size", "1001", "a"},
        {"--size", "12pt", "a"},
        {"--rotate", "45", "a"},
        {"--paper", "a4", "a"},
        {"--paper", "0x11", "a"},
        {"--paper", "8.5x201", "a"},
        {"--classic", "--font", "Times Roman", "a"},  // the name would stand in the file as it is
        {"--font", "F(1)", "--classic", "a"},
        {"--font", "", "a"},
        {"--paper", "0.1x11", "--size", "72", "a"},  // fewer than 2 characters a line
        {"--size=", "a"},
        {"-j", "0", "a"},
        {"--jobs=two", "a"},
        {"-o", "x.pdf", "--output-dir", "d", "a"},
        {"-", "b"},                               // standard input is the only INPUT
        {"--output-dir", "d", "-"},               // and it has no name to put in DIR
        {"a.txt", "a.text"},                      // both would be a.pdf
        {"a.txt", "./a.txt"},
        {"x/a.txt", "y/a.txt", "--output-dir", "d"},
        {"a.txt", "a.pdf"},                       // the first would overwrite the second's input
        {"--tab-size", "0", "a"},
        {"--tab-size", "65", "a"},
        {"--missing", "ignore", "a"},
        {"--encoding=", "a"},
        {"--font-file", "", "a"},
        {"a", "-o", ""},
        {"--output=", "a"},
        {"--output-dir", "", "a"},
        {"-qx", "a"},
        {"a", "--encoding"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& arg : args)
            joined += arg + " ";
        EXPECT_THROW(parseOptions(args), UsageError) << joined;
    }
}

TEST(Options, TheDefaultOutputReplacesTheExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"notes.txt", "notes.pdf"},     {"notes", "notes.pdf"},         {"dir.v2/notes", "dir.v2/notes.pdf"},
        {"a.tar.gz", "a.tar.pdf"},      {".profile", ".profile.pdf"},   {"/tmp/x.TXT", "/tmp/x.pdf"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(defaultOutputPath(input), output);
#ifdef _WIN32
    // A backslash ends a folder's name as a slash does: the dot before it is no extension.
    EXPECT_EQ(defaultOutputPath("dir.v2\\notes"), "dir.v2\\notes.pdf");
    EXPECT_EQ(defaultOutputPath("C:\\texts\\x.TXT"), "C:\\texts\\x.pdf");
#endif
}

}  // namespace brevund
