#include <gtest/gtest.h>

#include "cli/options.h"

namespace brevund {

TEST(Options, DefaultsAreTheWindowsDefaults)
{
    const CliOptions options = parseOptions({"notes.txt"});
    EXPECT_EQ(options.input, "notes.txt");
    EXPECT_EQ(options.output, "notes.pdf");
    EXPECT_EQ(options.font, "Times-Roman");
    EXPECT_EQ(options.size, 10);
    EXPECT_EQ(options.rotate, 0);
    EXPECT_EQ(options.pwidth, 8.5F);
    EXPECT_EQ(options.pheight, 11.0F);
    EXPECT_EQ(options.creator, "Brevund Text To PDF Converter");
    EXPECT_EQ(options.author, "");
}

TEST(Options, OptionsMayStandBeforeOrAfterTheInput)
{
    const CliOptions options = parseOptions({"--font", "Courier", "in.txt", "--size", "12", "-o", "x.pdf",
                                             "--rotate", "270", "--paper", "14x11", "--title", "T", "--author", "A"});
    EXPECT_EQ(options.font, "Courier");
    EXPECT_EQ(options.size, 12);
    EXPECT_EQ(options.output, "x.pdf");
    EXPECT_EQ(options.rotate, 270);
    EXPECT_EQ(options.pwidth, 14.0F);
    EXPECT_EQ(options.pheight, 11.0F);
    EXPECT_EQ(options.title, "T");
    EXPECT_EQ(options.author, "A");
    EXPECT_EQ(parseOptions({"--paper", "legal", "a"}).pheight, 14.0F);
    EXPECT_EQ(parseOptions({"--", "-dash.txt"}).input, "-dash.txt");
}

TEST(Options, TheReadingsOptions)
{
    const CliOptions defaults = parseOptions({"a"});
    EXPECT_FALSE(defaults.classic);
    EXPECT_EQ(defaults.encoding, "");
    EXPECT_EQ(defaults.tabSize, 8);
    EXPECT_EQ(defaults.fontFile, "");
    EXPECT_EQ(defaults.missing, MissingGlyphs::Error);
    const CliOptions options = parseOptions({"--classic", "--encoding", "GB18030", "a", "--tab-size", "4",
                                             "--font-file", "/f.ttf", "--missing", "replace"});
    EXPECT_TRUE(options.classic);
    EXPECT_EQ(options.encoding, "GB18030");
    EXPECT_EQ(options.tabSize, 4);
    EXPECT_EQ(options.fontFile, "/f.ttf");
    EXPECT_EQ(options.missing, MissingGlyphs::Replace);
    EXPECT_EQ(parseOptions({"--missing", "error", "a"}).missing, MissingGlyphs::Error);
}

TEST(Options, TheChineseFontNameBecomesItsCodePageBytes)
{
    EXPECT_EQ(parseOptions({"--font", "\xE5\xAE\x8B\xE4\xBD\x93", "a"}).font, "\xCB\xCE\xCC\xE5");
}

TEST(Options, RefusesWhatCannotMakeAValidDocument)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a", "b"},
        {"--bogus", "a"},
        {"a", "--size"},
        {"--size", "0", "a"},
        {"--size", "1001", "a"},
        {"--size", "12pt", "a"},
        {"--rotate", "45", "a"},
        {"--paper", "a4", "a"},
        {"--paper", "0x11", "a"},
        {"--paper", "8.5x201", "a"},
        {"--font", "Times Roman", "a"},
        {"--font", "F(1)", "a"},
        {"--font", "", "a"},
        {"--paper", "0.1x11", "--size", "72", "a"},  // fewer than 2 characters a line
        {"--tab-size", "0", "a"},
        {"--tab-size", "101", "a"},
        {"--missing", "ignore", "a"},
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
}

}  // namespace brevund
