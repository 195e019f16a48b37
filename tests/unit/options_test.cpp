/*
 * Tests how parseOptions turns an argument list into a CliOptions, and how parsePaper,
 * parseLength, namedPaperOfMm and defaultOutputPath turn names and lengths into points and paths.
 * Each test parses a fresh list, so no state carries from one to the next; any input that can't be
 * used must throw UsageError. Some checks hold only in the classic reading and others only when
 * BREVUND_DEFAULT_READING compiles in the default reading. Cases under _WIN32 check the backslash
 * separator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cli/options.h"
#include "cli/papersize.h"

namespace brevund {

TEST(Options, ClassicDefaultsAreTheWindowsDefaults)
{
    // With --classic and nothing else given, every field keeps its classic default; the output
    // name comes from the input by swapping .txt for .pdf.
    const CliOptions options = parseOptions({"notes.txt", "--classic"});
    EXPECT_EQ(options.inputs, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(options.outputs, std::vector<std::string>{"notes.pdf"});
    EXPECT_EQ(options.font, "Times-Roman");
    EXPECT_FALSE(options.fontGiven);
    EXPECT_FALSE(options.compress);
    EXPECT_FALSE(options.titleGiven);
    // The paper in points is the inch size times 72: 8.5 × 72 = 612 and 11 × 72 = 792, matching
    // pwidth and pheight below.
    EXPECT_EQ(options.paperWidth, 612);
    EXPECT_EQ(options.paperHeight, 792);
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
    // Options come before, between and after the single input, and every value is still taken; a
    // bare 14x11 is read as inches, so pwidth is 14 and pheight 11.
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
    // The named size legal is 14 inches high, so pheight is 14.
    EXPECT_EQ(parseOptions({"--paper", "legal", "a"}).pheight, 14.0F);
    // A lone "--" ends the options, so a name beginning with a dash is read as an input.
    EXPECT_EQ(parseOptions({"--", "-dash.txt"}).inputs, std::vector<std::string>{"-dash.txt"});
}

TEST(Options, ValuesTakeEveryGnuForm)
{
    // The spellings are --opt=value, a separate value, and a short option with its value attached;
    // each of the four must give size 12, input in.txt and output x.pdf.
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
    // A value that starts with a dash is still taken as the value of --rotate, not read as an
    // option.
    EXPECT_EQ(parseOptions({"--rotate", "-90", "a"}).rotate, -90);
    // The argument after --author is always its value, even when it looks like an option, so
    // --title here is never parsed.
    EXPECT_EQ(parseOptions({"--author", "--title", "a"}).author, "--title");
    // -j4 attaches its number to the short flag, and -q is a flag that takes no value.
    EXPECT_EQ(parseOptions({"-j4", "-q", "a"}).jobs, 4U);
    EXPECT_TRUE(parseOptions({"a", "--quiet"}).quiet);
    // Every argument after "--" is an input, even when it looks like an option.
    EXPECT_EQ(parseOptions({"a", "--", "--size=3", "-x"}).inputs, (std::vector<std::string>{"a", "--size=3", "-x"}));
}

TEST(Options, EachInputHasItsOwnOutput)
{
    // Only a dot in the last name starts an extension: c.v2/.hidden keeps its folder's dot and its
    // leading dot and just gains .pdf.
    EXPECT_EQ(parseOptions({"a.txt", "dir/b", "c.v2/.hidden"}).outputs,
              (std::vector<std::string>{"a.pdf", "dir/b.pdf", "c.v2/.hidden.pdf"}));
#ifdef _WIN32
    // The system's own separator joins the folder and the name.
    EXPECT_EQ(parseOptions({"--output-dir", "out", "a.txt", "dir\\b"}).outputs,
              (std::vector<std::string>{"out\\a.pdf", "out\\b.pdf"}));
#else
    // --output-dir keeps only the input's base name, so dir/b becomes out/b.pdf.
    EXPECT_EQ(parseOptions({"--output-dir", "out", "a.txt", "dir/b"}).outputs,
              (std::vector<std::string>{"out/a.pdf", "out/b.pdf"}));
#endif
    // A trailing slash on the folder is not doubled, and b.txt still loses its extension.
    EXPECT_EQ(parseOptions({"--output-dir=out/", "dir/b.txt"}).outputs, std::vector<std::string>{"out/b.pdf"});
    // Standard input goes to standard output unless -o names a file.
    EXPECT_EQ(parseOptions({"-"}).outputs, std::vector<std::string>{"-"});
    EXPECT_EQ(parseOptions({"-", "-o", "x.pdf"}).outputs, std::vector<std::string>{"x.pdf"});
    // With "-o -", the output goes to standard output even though the input is a file.
    EXPECT_EQ(parseOptions({"a.txt", "-o", "-"}).outputs, std::vector<std::string>{"-"});
}

TEST(Options, TheDefaultReadingsSettingsAreKept)
{
    // In the default reading, encoding and fontFile stay empty when not given, and the tab size is
    // 8.
    const CliOptions defaults = parseOptions({"a"});
    EXPECT_FALSE(defaults.classic);
    EXPECT_EQ(defaults.encoding, "");
    EXPECT_EQ(defaults.tabSize, 8);
    EXPECT_EQ(defaults.fontFile, "");
    EXPECT_EQ(defaults.missing, MissingGlyphs::Replace);
    EXPECT_EQ(defaults.invalid, InvalidBytes::Error);

    // Each of these options overrides its default; --classic can come after the input.
    const CliOptions given = parseOptions({"a", "--classic", "--compress", "--encoding=latin1", "--tab-size", "4",
                                           "--font-file", "f.ttf", "--missing=error"});
    EXPECT_TRUE(given.classic);
    EXPECT_TRUE(given.compress);
    EXPECT_EQ(given.encoding, "latin1");
    EXPECT_EQ(given.tabSize, 4);
    EXPECT_EQ(given.fontFile, "f.ttf");
    EXPECT_EQ(given.missing, MissingGlyphs::Error);
    // Tab sizes of 1 and 64 are accepted, while 0 and 65 are refused below.
    EXPECT_EQ(parseOptions({"a", "--tab-size=1"}).tabSize, 1);
    EXPECT_EQ(parseOptions({"a", "--tab-size=64"}).tabSize, 64);
    EXPECT_EQ(parseOptions({"--missing", "replace", "a"}).missing, MissingGlyphs::Replace);
    EXPECT_EQ(parseOptions({"--invalid=replace", "a"}).invalid, InvalidBytes::Replace);
#if BREVUND_DEFAULT_READING
    // ansiKeep is on by default and is set by --ansi with keep or strip, in either the = form or
    // the separate-value form.
    EXPECT_TRUE(defaults.ansiKeep);
    EXPECT_FALSE(parseOptions({"--ansi=strip", "a"}).ansiKeep);
    EXPECT_TRUE(parseOptions({"--ansi", "keep", "a"}).ansiKeep);
#endif
}

TEST(Options, TheChineseFontNameBecomesItsCodePageBytes)
{
    // The font name comes in as UTF-8 and is stored as different bytes in the code page, even
    // without --classic.
    EXPECT_EQ(parseOptions({"--font", "\xE5\xAE\x8B\xE4\xBD\x93", "a"}).font, "\xCB\xCE\xCC\xE5");
}

#if BREVUND_DEFAULT_READING
TEST(Options, WithoutClassicTheFontIsAnyFamilyName)
{
    // The default reading takes any family name, including names with spaces or parentheses that
    // isPdfFontName rejects; the classic reading refuses such names in the cases below.
    for (const char* family : {"DejaVu Sans Mono", "Noto Sans CJK SC", "F(1)"}) {
        EXPECT_EQ(parseOptions({"--font", family, "a"}).font, family);
        EXPECT_FALSE(isPdfFontName(family)) << family;
    }
    EXPECT_TRUE(isPdfFontName("Courier-Bold"));
}
#endif

TEST(Options, RefusesWhatCannotMakeAValidDocument)
{
    // Each argument list here must make parseOptions throw UsageError. Order doesn't matter:
    // --classic after --font F(1) still refuses the font. Sizes 0 and 1001 are refused. Margins
    // are refused under --classic, as are --header, --footer, --wrap and --ansi. Headers refuse %x
    // and a fourth |-separated field. Empty values are refused for every option that takes one.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--classic", "a", "b", "-o", "x.pdf"},  // the classic reading has no combined document
        {"a", "b", "-o", "a"},                   // the combined document would take an input's place
        {"--bogus", "a"},
        {"a", "--size"},
        {"--size", "0", "a"},
        {"--size", "1001", "a"},
        {"--size", "12pt", "a"},
        {"--rotate", "45", "a"},
        {"--paper", "a7", "a"},
        {"--paper", "0x11", "a"},
        {"--paper", "8.5x201", "a"},
        {"--classic", "--font", "Times Roman", "a"},  // the name would stand in the file as it is
        {"--font", "F(1)", "--classic", "a"},
        {"--font", "", "a"},
        {"--classic", "--paper", "0.1x11", "--size", "72", "a"},  // fewer than 2 characters a line
        {"--classic", "--margin", "1cm", "a"},
        {"--margin-left=0", "--classic", "a"},
        {"--margin", "-1mm", "a"},
        {"--margin-top", "1furlong", "a"},
        {"--margin-right", "", "a"},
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
        {"--invalid", "skip", "a"},
        {"--encoding=", "a"},
        {"--font-file", "", "a"},
        {"a", "-o", ""},
        {"--output=", "a"},
        {"--output-dir", "", "a"},
        {"-qx", "a"},
        {"a", "--encoding"},
        {"--header=%x", "a"},
        {"--footer", "a|b|c|d", "a"},
        {"--classic", "--header", "a"},
        {"--classic", "--footer=%p", "a"},
        {"--wrap=line", "a"},
        {"--columns", "0", "a"},
        {"--columns=9", "a"},
        {"--classic", "--wrap", "none", "a"},
        {"--ansi=raw", "a"},
        {"--classic", "--ansi", "strip", "a"},
    };
    for (const auto& args : cases) {
        // Joins the arguments with spaces, so a failing case shows which list did not throw.
        std::string joined;
        for (const auto& arg : args)
            joined += arg + " ";
        EXPECT_THROW(parseOptions(args), UsageError) << joined;
    }
}

#if BREVUND_DEFAULT_READING  // the Windows txt2pdf reads as --classic does
TEST(Options, HeaderAloneTakesTheDefaultLinesAndNeverTheNextArgument)
{
    // A nullopt header or footer means the option was not given at all, which differs from an
    // empty line.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> header;
        std::optional<std::string> footer;
        std::vector<std::string> inputs;
    };
    // A bare --header, whether before or after a.txt, gives the default three-part line and leaves
    // a.txt as the input. --footer followed by a separate string takes that string as its value.
    const Case cases[] = {
        {{"a.txt"}, std::nullopt, std::nullopt, {"a.txt"}},
        {{"--header", "a.txt"}, "%f|%d|Page %p of %P", std::nullopt, {"a.txt"}},
        {{"a.txt", "--header"}, "%f|%d|Page %p of %P", std::nullopt, {"a.txt"}},
        {{"--header=%F||%p", "a.txt"}, "%F||%p", std::nullopt, {"a.txt"}},
        {{"--footer", "|%p of %P|", "a.txt"}, std::nullopt, "|%p of %P|", {"a.txt"}},
        {{"--footer=||", "a.txt"}, std::nullopt, "||", {"a.txt"}},
        {{"--", "--header"}, std::nullopt, std::nullopt, {"--header"}},  // a file of that name
    };
    for (const Case& c : cases) {
        const CliOptions options = parseOptions(c.args);
        EXPECT_EQ(options.header, c.header) << c.args[0];
        EXPECT_EQ(options.footer, c.footer) << c.args[0];
        EXPECT_EQ(options.inputs, c.inputs) << c.args[0];
    }
}

TEST(Options, OneOutputForSeveralInputsCombinesThemAndOutputDirStaysAsItWas)
{
    // One -o for two inputs sets combined and repeats all.pdf once per input, so outputs still
    // line up with inputs; the classic reading refuses this case.
    const CliOptions combined = parseOptions({"a.txt", "b.txt", "-o", "all.pdf"});
    EXPECT_TRUE(combined.combined);
    EXPECT_EQ(combined.outputs, (std::vector<std::string>{"all.pdf", "all.pdf"}));
    // --output-dir never combines: each input gets its own file in d.
    const CliOptions apart = parseOptions({"a.txt", "b.txt", "--output-dir", "d"});
    EXPECT_FALSE(apart.combined);
    EXPECT_EQ(apart.outputs, (std::vector<std::string>{"d/a.pdf", "d/b.pdf"}));
    // A single input with -o is not combined, even though -o is given.
    EXPECT_FALSE(parseOptions({"a.txt", "-o", "a.pdf"}).combined);
}
#endif

// Only the last extension is replaced: a.tar.gz gives a.tar.pdf. An uppercase .TXT is replaced
// too. A name that begins with a dot, or a dot inside a folder name, is kept, and .pdf is added.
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

namespace brevund {

// Results are in points: 1 in = 72 pt, 1 mm = 72 / 25.4 pt. So 210 mm gives 595.276 and 21 cm
// gives the same. A unit written only after the height applies to both sides (210x297mm), while
// 210mmx11in gives each side its own unit. A bare number is inches, so 200x200 gives 14400.
TEST(Paper, NamesAndSizesWithUnitsGiveTheirPoints)
{
    const std::tuple<const char*, double, double> cases[] = {
        {"a4", 595.276, 841.890},     {"A4", 595.276, 841.890},      {"a3", 841.890, 1190.551},
        {"a5", 419.528, 595.276},     {"a6", 297.638, 419.528},      {"b4", 708.661, 1000.630},
        {"b5", 498.898, 708.661},     {"Letter", 612, 792},          {"legal", 612, 1008},
        {"tabloid", 792, 1224},       {"ledger", 1224, 792},         {"executive", 522, 756},
        {"210x297mm", 595.276, 841.890}, {"21x29.7cm", 595.276, 841.890}, {"8.5x11in", 612, 792},
        {"8.5inx11in", 612, 792},     {"595x842pt", 595, 842},       {"14x11", 1008, 792},
        {"8.5X11", 612, 792},         {"210mmx11in", 595.276, 792},  {"200x200", 14400, 14400},
    };
    for (const auto& [text, width, height] : cases) {
        const PaperSize size = parsePaper(text);
        EXPECT_NEAR(size.width, width, 0.001) << text;
        EXPECT_NEAR(size.height, height, 0.001) << text;
    }
    // Refused: an empty text, an unknown name, a missing side, zero or negative sides, a foot
    // unit, inf, spaces around the x, a third side, and a side past 200 inches (200.1).
    for (const char* text : {"", "a7", "x", "8.5x", "x11", "0x11", "-8.5x11", "8.5x11ft", "200.1x11", "infx11",
                             "8.5 x 11", "a4x", "8.5x11x2"})
        EXPECT_THROW(parsePaper(text), UsageError) << text;
}

TEST(Paper, LengthsAreBarePointsOrCarryTheirUnit)
{
    // Unlike a paper side, a bare length here is points, so 36 stays 36. 1 cm is 72 / 2.54 ≈
    // 28.3465 pt, and zero is allowed.
    const std::pair<const char*, double> cases[] = {
        {"36", 36}, {"0", 0}, {"0.5in", 36}, {"1cm", 28.3465}, {"10mm", 28.3465}, {"72pt", 72}, {"2IN", 144},
    };
    for (const auto& [text, points] : cases)
        EXPECT_NEAR(parseLength("--margin", text), points, 0.0001) << text;
    // Negative lengths, units without a number, nan, spaces before a unit and 20000 points are
    // refused.
    for (const char* text : {"", "-1", "-0.5in", "1ft", "in", "nan", "1 cm", "20000"})
        EXPECT_THROW(parseLength("--margin", text), UsageError) << text;
    // The message must start with the option name passed in, then a colon and a space; rfind at
    // position 0 checks that prefix.
    try {
        parseLength("--margin-left", "x");
        ADD_FAILURE() << "no refusal";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("--margin-left: ", 0), 0U) << error.what();
    }
}

TEST(Paper, TheSystemsPaperInMillimetresFindsItsName)
{
    // A size given in whole millimetres still matches a named paper: 216 × 279 mm finds letter,
    // whose height is 792 pt. A size that matches no name, as 100 × 100 does, gives an empty
    // result.
    EXPECT_NEAR(namedPaperOfMm(216, 279)->height, 792, 0.001);  // letter, as a locale gives it
    EXPECT_NEAR(namedPaperOfMm(210, 297)->width, 595.276, 0.001);
    EXPECT_FALSE(namedPaperOfMm(100, 100));
}

TEST(Options, PaperLandscapeAndMarginsPerReading)
{
    struct Case {
        std::vector<std::string> args;
        double width, height;  // points
        float pwidth, pheight;  // inches
    };
    // pwidth and pheight are the point sizes divided by 72 (595.276 / 72 ≈ 8.26772 for A4);
    // --landscape swaps both pairs.
    const Case cases[] = {
        {{"--classic", "--paper", "letter"}, 612, 792, 8.5F, 11.0F},
        {{"--classic", "--paper", "legal"}, 612, 1008, 8.5F, 14.0F},
        {{"--classic", "--paper", "14x11"}, 1008, 792, 14.0F, 11.0F},
        {{"--classic", "--paper", "8.3x11.7"}, 8.3F * 72.0, 11.7F * 72.0, 8.3F, 11.7F},  // read as floats, as before
        {{"--classic", "--landscape"}, 792, 612, 11.0F, 8.5F},
        {{"--classic", "--paper", "a4"}, 595.276, 841.890, 8.26772F, 11.69291F},
#if BREVUND_DEFAULT_READING
        {{"--paper", "a4"}, 595.276, 841.890, 8.26772F, 11.69291F},
        {{"--paper", "a4", "--landscape"}, 841.890, 595.276, 11.69291F, 8.26772F},
        {{"--landscape", "--paper=8.5x11in"}, 792, 612, 11.0F, 8.5F},
#endif
    };
    for (const auto& [args, width, height, pwidth, pheight] : cases) {
        // Each case gets the same input appended, so only the paper options differ between runs.
        std::vector<std::string> all = args;
        all.push_back("in.txt");
        const CliOptions options = parseOptions(all);
        EXPECT_NEAR(options.paperWidth, width, 0.001) << all.front() << " " << all[1];
        EXPECT_NEAR(options.paperHeight, height, 0.001) << all.front() << " " << all[1];
        EXPECT_NEAR(options.pwidth, pwidth, 0.00001) << all.front() << " " << all[1];
        EXPECT_NEAR(options.pheight, pheight, 0.00001) << all.front() << " " << all[1];
    }
}

#if BREVUND_DEFAULT_READING
TEST(Options, TheDefaultReadingResolvesItsOwnDefaults)
{
    // The default reading uses Courier, compresses, and takes its paper from systemPaper. Each
    // margin stays unset so later code can fall back to its own value.
    const CliOptions defaults = parseOptions({"a"});
    EXPECT_EQ(defaults.font, "Courier");
    EXPECT_FALSE(defaults.fontGiven);
    EXPECT_TRUE(defaults.compress);
    EXPECT_FALSE(defaults.titleGiven);
    EXPECT_FALSE(defaults.landscape);
    const PaperSize system = systemPaper();
    EXPECT_EQ(defaults.paperWidth, system.width);
    EXPECT_EQ(defaults.paperHeight, system.height);
    EXPECT_FALSE(defaults.marginTop || defaults.marginBottom || defaults.marginLeft || defaults.marginRight);

    const CliOptions given = parseOptions({"a", "--font", "Times-Roman", "--title", "", "--landscape"});
    EXPECT_EQ(given.font, "Times-Roman");
    EXPECT_TRUE(given.fontGiven);
    EXPECT_TRUE(given.titleGiven);
    // --landscape turns the system paper, so the width is the system's height.
    EXPECT_EQ(given.paperWidth, system.height);

    // Of --compress and --no-compress the last one counts.
    const std::pair<std::vector<std::string>, bool> compress[] = {
        {{"a", "--no-compress"}, false},
        {{"a", "--compress"}, true},
        {{"--compress", "a", "--no-compress"}, false},
        {{"--no-compress", "--compress", "a"}, true},
        {{"--classic", "a"}, false},
        {{"--classic", "--compress", "a"}, true},
    };
    for (const auto& [args, expected] : compress)
        EXPECT_EQ(parseOptions(args).compress, expected) << args.front() << " " << args[1];
}

TEST(Options, ASidesOwnMarginWinsOverMarginInAnyOrder)
{
    // In all three orders, a side's own option beats --margin. In the third, margin-left is given
    // twice and its last value, 10 mm, counts. The bare --margin=72 equals 1in, which is 72
    // points.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--margin", "1in", "--margin-left", "10mm", "--margin-bottom=0", "a"},
             {"--margin-left", "10mm", "--margin-bottom=0", "--margin=72", "a"},
             {"--margin-bottom=5", "--margin-left=3cm", "--margin-left=10mm", "a", "--margin", "1in",
              "--margin-bottom=0"},
         }) {
        const CliOptions options = parseOptions(args);
        EXPECT_EQ(options.marginTop, 72.0) << args.front();
        EXPECT_EQ(options.marginRight, 72.0) << args.front();
        // value_or(-1) makes an unset left margin fail the comparison instead of being read as
        // empty.
        EXPECT_NEAR(options.marginLeft.value_or(-1), 28.3465, 0.0001) << args.front();
        EXPECT_EQ(options.marginBottom, 0.0) << args.front();
    }
    // Only --margin-top is given, so the other three sides stay unset.
    const CliOptions one = parseOptions({"--margin-top", "0.5in", "a"});
    EXPECT_EQ(one.marginTop, 36.0);
    EXPECT_FALSE(one.marginBottom || one.marginLeft || one.marginRight);
}
#endif

}  // namespace brevund
