/*
 * Turns txt2pdf's argument list into a checked CliOptions. CLI11 binds each flag straight into
 * CliOptions and keeps each valued option as its raw string in TypedValues. After parsing,
 * convertTypedValues range-checks and converts those strings, planOutputs gives each input its
 * output path and refuses clashes, and a last check makes sure that a line in the classic reading
 * holds at least two characters. Every refusal is thrown as a UsageError whose text names the
 * option or rule. Whether the default reading is built in and whether --classic is given decide
 * the default font, paper and compression, and which options are refused.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "cli/papersize.h"
#include "pdf/pagedecor.h"
#include "pdf/pdfwriter.h"

namespace brevund {

// main prints this verbatim for --help. Nothing derives it from the code, so a changed default in
// convertTypedValues needs a changed line here.
const char* const usageText =
    "Usage: txt2pdf [options] INPUT... [-o OUTPUT | --output-dir DIR]\n"
    "Converts each plain text file INPUT into a PDF file; '-' reads standard input.\n"
    "\n"
    "  -o, --output OUTPUT    the PDF file to write, '-' for standard output (default: INPUT with\n"
    "                         the extension .pdf, standard output for '-'); with several INPUTs, one\n"
    "                         PDF of them all, each from a new page, with a bookmark for each\n"
    "                         (not with --classic); a failure in any writes nothing\n"
    "  --output-dir DIR       write each INPUT's own PDF into DIR instead of beside it\n"
    "  -j, --jobs N           convert N files at once (default: the number of processors)\n"
    "  -q, --quiet            no progress line on a terminal\n"
    "  --font NAME            Courier (default), Times-Roman (default with --classic), Arial, 宋体\n"
    "                           or another PDF font name; without --classic, any font family\n"
    "                           fontconfig knows\n"
    "  --size N               font size in points, 1 to 1000 (default 10)\n"
    "  --rotate DEG           page rotation, a multiple of 90 (default 0)\n"
    "  --paper SIZE           a3, a4, a5, a6, b4, b5, letter, legal, tabloid, ledger, executive,\n"
    "                           or WxH with mm, cm, in or pt (inches without a unit), such as\n"
    "                           210x297mm or 14x11 (default: the system's paper; letter with --classic)\n"
    "  --landscape            turn the paper on its side, so that lines get longer\n"
    "  --margin LEN           all four margins, a length with mm, cm, in or pt (points without a unit);\n"
    "  --margin-top LEN         one side's margin wins over --margin; not with --classic\n"
    "  --margin-bottom LEN\n"
    "  --margin-left LEN\n"
    "  --margin-right LEN\n"
    "  --compress             compress the pages' content streams (Flate; the default without --classic)\n"
    "  --no-compress          write them uncompressed (the default with --classic)\n"
    "  --author TEXT          document properties; --creator defaults to\n"
    "  --creator TEXT           \"Brevund Text To PDF Converter\"\n"
    "  --keywords TEXT\n"
    "  --subject TEXT\n"
    "  --title TEXT           (default without --classic: the INPUT's file name)\n"
    "  --classic              read as the desktop program does (see below)\n"
    "  --encoding NAME        the input's encoding, any name iconv knows (default: that of a UTF-16\n"
    "                           or UTF-32 byte-order mark, else the locale's)\n"
    "  --tab-size N           tabs reach the next multiple of N columns, 1 to 64 (default 8)\n"
    "  --font-file FILE       embed this font instead of the one fontconfig finds for --font\n"
    "  --invalid WHAT         bytes that are not valid in the encoding: error (default) or replace\n"
    "                           (U+FFFD in their place, one summary on stderr)\n"
    "  --missing WHAT         a character no installed font has: replace (default: drawn as an\n"
    "                           empty box, kept in the text, one summary on stderr) or error\n"
    "  --header               a header line on every page: the file name, its date, \"Page N of M\",\n"
    "                           with a thin rule under it\n"
    "  --header=TEMPLATE      a header of three parts, left|centre|right, in which %f is the file\n"
    "  --footer=TEMPLATE        name, %F its path as given, %d its date (YYYY-MM-DD; SOURCE_DATE_EPOCH\n"
    "                           wins), %t the title, %p the page, %P the file's pages, %% a %;\n"
    "                           a footer takes the page number's place\n"
    "  --line-numbers         number the input lines in a grey gutter; wrapped pieces get none\n"
    "  --wrap MODE            a line too long for the page: word (default: cut where Unicode line\n"
    "                           breaking allows), char (cut at the margin) or none (cut there and\n"
    "                           leave the rest out; stderr says how many lines were cut)\n"
    "  --wrap-marker          a small grey arrow at the end of each piece a line goes on from\n"
    "  --columns N            the text in N columns side by side, 1 to 8 (default 1); with\n"
    "                           --landscape and 2, the classic listing\n"
    "  --ansi MODE            a terminal's escape sequences: keep (default: SGR's colours, bold and\n"
    "                           underline drawn, other sequences dropped) or strip (all dropped);\n"
    "                           overstrike (c BS c, _ BS c) is drawn bold or underlined either way\n"
    "  -h, --help             show this help\n"
    "  --version              show the version\n"
    "\n"
    "Options take their value as --size 12 or --size=12; '--' ends the options.\n"
    "Lines end at LF, CR LF or CR; indentation stays, tabs are expanded, spaces at line ends go.\n"
    "Text that Windows-1252 holds is drawn in the standard fonts; other text in embedded fonts.\n"
    "With --classic, lines end at CR LF or at a CR alone, a lone LF stays part of its line, bytes\n"
    "pass through in the locale's code page and spaces at both ends of a line are trimmed.\n"
    "Exit status: 0 when every PDF is complete, 1 when a conversion failed, 2 for a usage error.\n";

// The explicit length 18 counts the final \0, so NUL is among the refused characters; a
// string_view built from the literal alone would stop before it.
bool isPdfFontName(const std::string& name)
{
    // White space and delimiters would end the name or start other PDF syntax.
    return !name.empty() && name.find_first_of(std::string_view(" \t\r\n\f\v()<>[]{}/%#\0", 18)) == std::string::npos;
}

namespace {

// The values as typed, checked and converted after parsing so that every refusal names its rule.
struct TypedValues {
    // A member stays empty until its option is given, and even then it can be empty. Later code
    // asks app.count whether an option was given, not whether its string is empty.
    std::string output;
    std::string outputDir;
    std::string font;
    std::string size;
    std::string rotate;
    std::string paper;
    std::string margin;
    std::string marginTop;
    std::string marginBottom;
    std::string marginLeft;
    std::string marginRight;
    // A typed value outside 1 to 1024, 0 included, is refused in convertTypedValues.
    std::string jobs;
    std::string tabSize;
    std::string missing;
    std::string invalid;
    // After the rewrite in parseOptions, a bare --header arrives here as defaultHeader.
    std::string header;
    std::string footer;
    std::string wrap;
    std::string columns;
    std::string ansi;
};

// Must run before app.parse, because the bindings are what fill options and typed. With TakeLast
// as every option's policy, a repeated option keeps its last value: --size 9 --size 12 gives 12.
void declareOptions(CLI::App& app, CliOptions& options, TypedValues& typed)
{
    app.set_help_flag();  // our own text, in our own words
    app.allow_extras();   // unknown options are reported in our words below
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    app.add_option("-o,--output", typed.output);
    app.add_option("--output-dir", typed.outputDir);
    app.add_option("-j,--jobs", typed.jobs);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_option("--font", typed.font);
    app.add_option("--size", typed.size);
    app.add_option("--rotate", typed.rotate);
    app.add_option("--paper", typed.paper);
    app.add_flag("--landscape", options.landscape);
    app.add_option("--margin", typed.margin);
    app.add_option("--margin-top", typed.marginTop);
    app.add_option("--margin-bottom", typed.marginBottom);
    app.add_option("--margin-left", typed.marginLeft);
    app.add_option("--margin-right", typed.marginRight);
    app.add_option("--author", options.author);
    app.add_option("--creator", options.creator);
    app.add_option("--keywords", options.keywords);
    app.add_option("--subject", options.subject);
    app.add_option("--title", options.title);
    // The negated spelling stores false. Both spellings belong to one option, so
    // app.count("--compress") later tells whether either was given.
    app.add_flag("--compress,!--no-compress", options.compress);
    app.add_flag("--classic", options.classic);
    app.add_option("--encoding", options.encoding);
    app.add_option("--tab-size", typed.tabSize);
    app.add_option("--font-file", options.fontFile);
    app.add_option("--missing", typed.missing);
    app.add_option("--invalid", typed.invalid);
    app.add_option("--header", typed.header);
    app.add_option("--footer", typed.footer);
    app.add_flag("--line-numbers", options.lineNumbers);
    app.add_option("--wrap", typed.wrap);
    app.add_option("--ansi", typed.ansi);
    app.add_flag("--wrap-marker", options.wrapMarker);
    app.add_option("--columns", typed.columns);
    // TakeAll overrides the TakeLast default, so every positional name is kept, in the order
    // given.
    app.add_option("INPUT", options.inputs)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The Chinese font name, as UTF-8 on the command line and as code page 936 in the file.
const std::string songtiUtf8 = "\xE5\xAE\x8B\xE4\xBD\x93";
const std::string songtiAnsi = "\xCB\xCE\xCC\xE5";

#if BREVUND_DEFAULT_READING
// Together with --classic, this decides which rules convertTypedValues and planOutputs apply.
constexpr bool hasDefaultReading = true;
#else
constexpr bool hasDefaultReading = false;  // txt2pdf reads as --classic does
#endif

// In the classic structure the name stands in the file as a PDF name; the default reading can also
// hand any family to fontconfig, spaces and all ("DejaVu Sans Mono").
std::string checkedFontName(const std::string& name, bool pdfNameOnly)
{
    // Tested before the empty and PDF-name checks, so the UTF-8 spelling is accepted and swapped
    // for the code page 936 bytes in either reading.
    if (name == songtiUtf8)
        return songtiAnsi;
    if (name.empty())
        throw UsageError("--font needs a name");
    if (pdfNameOnly && !isPdfFontName(name))
        throw UsageError("--font: '" + name + "' is not a PDF font name");
    return name;
}

// A whole number from low to high; rule is the refusal for one out of that range.
long wholeNumber(const std::string& option, const std::string& text, long low, long high, const std::string& rule)
{
    long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading '+' or white space, and ptr must reach the end, so '12pt' and '
    // 12' are refused with the same message. A number too large for long sets ec and is refused
    // the same way.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw UsageError(option + ": '" + text + "' is not a whole number");
    // The caller's own rule is the message here: --size 0 against 1 to 1000 throws '--size must be
    // from 1 to 1000 points'.
    if (value < low || value > high)
        throw UsageError(rule);
    return value;
}

// A side in inches without a unit, read as a float as the classic reading always has; nullopt for
// any other form.
std::optional<float> bareInches(const std::string& text)
{
    float value = 0;
    // The whole text must be one number: '8.5' gives 8.5, while '210mm' leaves ptr short of the
    // end and gives nullopt.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The classic reading's page in inches: WxH without units keeps its float reading, so that the pages
// of today's command lines stay byte for byte the same.
void setClassicPaper(CliOptions& options, const std::string& text)
{
    // Names and sizes with units are read by parsePaper in points. The bare-float path below only
    // replaces its result when both sides are plain numbers.
    const PaperSize size = parsePaper(text);
    const auto x = text.find_first_of("xX");
    const auto width = x == std::string::npos ? std::nullopt : bareInches(text.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : bareInches(text.substr(x + 1));
    // '8.5x11' gives pwidth 8.5 and pheight 11 straight from the floats. '210x297mm' fails
    // bareInches on its height, and 'a4' has no x, so both take size.width / 72.
    options.pwidth = width && height ? *width : static_cast<float>(size.width / 72.0);
    options.pheight = width && height ? *height : static_cast<float>(size.height / 72.0);
}

void setMargins(const CLI::App& app, const TypedValues& typed, CliOptions& options, bool classicReading)
{
    // Each side's option name, its raw text and the optional it fills; an untouched optional means
    // that side keeps the default margin.
    const std::pair<const char*, std::pair<const std::string*, std::optional<double>*>> sides[] = {
        {"--margin-top", {&typed.marginTop, &options.marginTop}},
        {"--margin-bottom", {&typed.marginBottom, &options.marginBottom}},
        {"--margin-left", {&typed.marginLeft, &options.marginLeft}},
        {"--margin-right", {&typed.marginRight, &options.marginRight}},
    };
    // When --margin is given, every side without an option of its own takes typed.margin.
    const bool all = app.count("--margin") > 0;
    for (const auto& [option, side] : sides) {
        const auto& [text, margin] = side;
        if (app.count(option) == 0 && !all)
            continue;
        // Errors name the side's own option when it was given, else --margin, so '--margin 1cm
        // --classic' reports --margin.
        const char* given = app.count(option) > 0 ? option : "--margin";
        // Any margin is refused in the classic reading. The message says 'with --classic' when
        // that flag was given and 'in this version' when the build lacks the default reading.
        if (classicReading)
            throw UsageError(std::string(given) + " is not available "
                             + (options.classic ? "with --classic" : "in this version"));
        // A side given on its own wins over --margin, in whatever order they came.
        *margin = parseLength(given, app.count(option) > 0 ? *text : typed.margin);
    }
}

// Only the exact lower-case words match; 'Replace' is refused.
InvalidBytes invalidBytes(const std::string& text)
{
    if (text == "error")
        return InvalidBytes::Error;
    if (text == "replace")
        return InvalidBytes::Replace;
    throw UsageError("--invalid: '" + text + "' is not error or replace");
}

MissingGlyphs missingGlyphs(const std::string& text)
{
    if (text == "error")
        return MissingGlyphs::Error;
    if (text == "replace")
        return MissingGlyphs::Replace;
    throw UsageError("--missing: '" + text + "' is not error or replace");
}

WrapMode wrapMode(const std::string& text)
{
    if (text == "word")
        return WrapMode::Word;
    if (text == "char")
        return WrapMode::Char;
    if (text == "none")
        return WrapMode::None;
    throw UsageError("--wrap: '" + text + "' is not word, char or none");
}

void convertTypedValues(const CLI::App& app, const TypedValues& typed, CliOptions& options)
{
    // Also true when the build has no default reading, so the classic rules apply whether or not
    // --classic was typed.
    const bool classicReading = options.classic || !hasDefaultReading;
    options.fontGiven = app.count("--font") > 0;
    if (options.fontGiven)
        options.font = checkedFontName(typed.font, classicReading);
    else if (!classicReading)
        options.font = "Courier";  // monospace, so that columns of text stay columns
    // The range is checked on a long before the narrowing cast, so the int16_t cannot overflow.
    if (app.count("--size") > 0)
        options.size = static_cast<std::int16_t>(
            wholeNumber("--size", typed.size, 1, 1000, "--size must be from 1 to 1000 points"));
    if (app.count("--rotate") > 0) {
        const std::string rule = "--rotate must be a multiple of 90";
        // 32760 is 90 × 364, the largest multiple of 90 that fits in int16_t.
        const long degrees = wholeNumber("--rotate", typed.rotate, -32760, 32760, rule);
        // Negative angles pass when they are multiples: -270 % 90 is 0 in C++, so -270 is stored
        // as it is.
        if (degrees % 90 != 0)
            throw UsageError(rule);
        options.rotate = static_cast<std::int16_t>(degrees);
    }
    if (classicReading) {
        if (app.count("--paper") > 0)
            setClassicPaper(options, typed.paper);
        // The inch sides are swapped before points are derived: --paper 8.5x11 --landscape gives
        // pwidth 11 and pheight 8.5, then paperWidth 792 and paperHeight 612.
        if (options.landscape)
            std::swap(options.pwidth, options.pheight);
        options.paperWidth = static_cast<double>(options.pwidth) * 72.0;
        options.paperHeight = static_cast<double>(options.pheight) * 72.0;
    } else {
        // Here the sides in points are the source and the inch fields are derived from them, the
        // reverse of the classic branch. Without --paper, systemPaper() supplies the size.
        const PaperSize paper = app.count("--paper") > 0 ? parsePaper(typed.paper) : systemPaper();
        options.paperWidth = options.landscape ? paper.height : paper.width;
        options.paperHeight = options.landscape ? paper.width : paper.height;
        options.pwidth = static_cast<float>(options.paperWidth / 72.0);
        options.pheight = static_cast<float>(options.paperHeight / 72.0);
    }
    setMargins(app, typed, options, classicReading);
    // When either --compress or --no-compress was given, its value is already in options.compress.
    // Otherwise compression is on for the default reading and off for the classic one.
    if (app.count("--compress") == 0)
        options.compress = !classicReading;
    // Kept apart from the title text because an explicit --title, even an empty one, replaces the
    // input's file name as the title in conversions.
    options.titleGiven = app.count("--title") > 0;
    if (app.count("--jobs") > 0)
        options.jobs =
            static_cast<unsigned>(wholeNumber("--jobs", typed.jobs, 1, 1024, "--jobs must be from 1 to 1024"));
    if (app.count("--tab-size") > 0)
        options.tabSize =
            static_cast<int>(wholeNumber("--tab-size", typed.tabSize, 1, 64, "--tab-size must be from 1 to 64"));
    if (app.count("--missing") > 0)
        options.missing = missingGlyphs(typed.missing);
    if (app.count("--invalid") > 0)
        options.invalid = invalidBytes(typed.invalid);
    // Each template is parsed here only to validate it, so a bad one becomes a usage error that
    // names the option before any conversion starts. Only the raw text is stored, and conversions
    // parse it again.
    for (const auto& [option, text, line] : {std::tuple{"--header", &typed.header, &options.header},
                                             std::tuple{"--footer", &typed.footer, &options.footer}}) {
        if (app.count(option) == 0)
            continue;
        if (classicReading)
            throw UsageError(std::string(option) + " is not available "
                             + (options.classic ? "with --classic" : "in this version"));
        try {
            parseDecorLine(*text);
        } catch (const std::invalid_argument& error) {
            throw UsageError(std::string(option) + ": " + error.what());
        }
        *line = *text;
    }
    // This loop refuses these options in the classic reading before their values are checked
    // below. So '--wrap bad --classic' reports the reading, not the value.
    for (const char* option : {"--line-numbers", "--wrap", "--wrap-marker", "--columns", "--ansi"})
        if (app.count(option) > 0 && classicReading)
            throw UsageError(std::string(option) + " is not available " + (options.classic ? "with --classic" : "in this version"));
    if (app.count("--wrap") > 0)
        options.wrap = wrapMode(typed.wrap);
    if (app.count("--ansi") > 0) {
        if (typed.ansi != "keep" && typed.ansi != "strip")
            throw UsageError("--ansi: '" + typed.ansi + "' is not keep or strip");
        options.ansiKeep = typed.ansi == "keep";
    }
    if (app.count("--columns") > 0)
        options.columns = static_cast<int>(wholeNumber("--columns", typed.columns, 1, 8, "--columns must be from 1 to 8"));
    // An empty value given explicitly, such as --encoding '', is refused here instead of silently
    // meaning the default encoding.
    if (app.count("--encoding") > 0 && options.encoding.empty())
        throw UsageError("--encoding needs a name");
    if (app.count("--font-file") > 0 && options.fontFile.empty())
        throw UsageError("--font-file needs a file name");
    // Without these checks, an empty -o or --output-dir would fall through to the default paths in
    // planOutputs.
    if (app.count("--output") > 0 && typed.output.empty())
        throw UsageError("-o needs a file name");
    if (app.count("--output-dir") > 0 && typed.outputDir.empty())
        throw UsageError("--output-dir needs a folder name");
}

// The spelling that two names of one path share, to find two conversions that would write one file:
// the real path of its folder, reached through any symbolic link, and its name. The name itself is not
// followed: a new output takes the place of a link, it does not write through it.
std::string comparable(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // If absolute fails, a lexically normal form of the path as given is compared instead.
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path(path).lexically_normal().string();
    // weakly_canonical resolves links through the existing part of the folder and only normalises
    // the rest, so a folder that does not exist yet still compares. With /tmp/link pointing to
    // /data and /tmp as the current folder, 'link/a.pdf' and '/data/a.pdf' give the same key.
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    if (error)
        return absolute.lexically_normal().string();
    return (folder / absolute.filename()).string();
}

// Fills options.outputs with one path for each input, and sets combined when -o meets several
// inputs. Every refusal happens before a file is touched.
void planOutputs(CliOptions& options, const std::string& output, const std::string& outputDir)
{
    const bool readsStandardInput =
        std::find(options.inputs.begin(), options.inputs.end(), standardStream) != options.inputs.end();
    if (!output.empty() && !outputDir.empty())
        throw UsageError("-o and --output-dir cannot be given together");
    // -o with several inputs means one combined PDF, which only the default reading writes.
    if (!output.empty() && options.inputs.size() > 1) {
        if (options.classic || !hasDefaultReading)
            throw UsageError("-o takes one INPUT only with --classic; give --output-dir DIR for several");
        options.combined = true;
    }
    // Standard input is refused among several inputs even in a combined document.
    if (readsStandardInput && options.inputs.size() > 1)
        throw UsageError("standard input ('-') must be the only INPUT");
    if (readsStandardInput && !outputDir.empty())
        throw UsageError("standard input has no name for a file in --output-dir; give -o OUTPUT");

    // Two conversions writing one file, or one writing another's input, would spoil each other.
    std::map<std::string, std::string> inputs, outputs;
    // emplace keeps the first name when two inputs share a key, so a repeated input is reported
    // under its first spelling.
    for (const auto& input : options.inputs)
        inputs.emplace(comparable(input), input);
    for (const auto& input : options.inputs) {
        // For 'notes/a.txt', --output-dir out gives 'out/a.pdf' and no -o gives 'notes/a.pdf'. '-'
        // without -o writes to standard output.
        std::string path = output;
        if (path.empty() && input == standardStream)
            path = standardStream;
        else if (path.empty() && outputDir.empty())
            path = defaultOutputPath(input);
        else if (path.empty())
            path = (std::filesystem::path(outputDir) / std::filesystem::path(defaultOutputPath(input)).filename())
                       .string();
        if (path != standardStream) {
            const std::string key = comparable(path);
            // In a combined document every input shares the one -o path, so repeated keys are
            // expected and only refused otherwise. In a combined document, an output that equals
            // any listed input is refused below.
            const auto [writer, fresh] = outputs.emplace(key, input);
            if (!fresh && !options.combined)
                throw UsageError("'" + input + "' and '" + writer->second + "' would both be written to '" + path
                                 + "'");
            // Writing its own input is refused by the conversion itself, with the usual message.
            if (const auto reader = inputs.find(key); reader != inputs.end() && (reader->second != input || options.combined))
                throw UsageError("'" + input + "' would be written to '" + path + "', which is also an INPUT");
        }
        // One push for each input, in order, so outputs[i] belongs to inputs[i], which is how
        // convertOne indexes them.
        options.outputs.push_back(path);
    }
}

}  // namespace

// Help and version return before any value is converted, so '--help --size 0' still prints the
// help.
CliOptions parseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    TypedValues typed;
    CLI::App app;
    declareOptions(app, options, typed);
    try {
        // --header alone stands for its default lines; its value, when given, comes after '='.
        std::vector<std::string> spelled = args;
        // The rewrite stops at '--', so an INPUT literally named --header after it stays a file
        // name.
        for (std::string& arg : spelled) {
            if (arg == "--")
                break;
            // Without the '=' form, a bare --header would take the next argument as its template.
            if (arg == "--header")
                arg = "--header=" + std::string(defaultHeader);
        }
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(spelled.rbegin(), spelled.rend());
        // CLI11 consumes a vector from its back, so the reversal keeps command-line order, and
        // TakeLast keeps the option given last.
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& error) {
        // Only the text before the first ':' is kept as the option's name, so the message reads
        // as, for example, '--size needs a value'.
        const std::string what = error.what();
        throw UsageError(what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    // Because allow_extras is on, unknown options land here instead of failing the parse.
    for (const auto& extra : app.remaining()) {
        // With extras allowed, CLI11 hands back the "--" that ended the options.
        if (extra != "--")
            throw UsageError("unknown option '" + extra + "'");
    }
    if (options.help || options.version)
        return options;

    convertTypedValues(app, typed, options);
    // Checked after the values, so a bad option value is reported before a missing INPUT.
    if (options.inputs.empty())
        throw UsageError("no INPUT file given");
    planOutputs(options, typed.output, typed.outputDir);
    // The default reading's layout checks its own lines, by the widths of its glyphs.
    const auto pagewidth = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(options.pwidth) * 72.0));
    // The page width is rounded to whole points, for example 8.5 inches gives 612. Only the
    // classic reading is checked, by its font's characters per line at this size.
    if ((options.classic || !hasDefaultReading) && charactersPerLine(options.font, options.size, pagewidth) < 2)
        throw UsageError("the paper is too narrow for this font size: fewer than 2 characters fit on a line");
    return options;
}

std::string defaultOutputPath(const std::string& input)
{
#ifdef _WIN32
    const auto slash = input.find_last_of("/\\");  // Windows takes either
#else
    const auto slash = input.rfind('/');
#endif
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // rfind searches the whole path, so a dot in a folder name falls before nameStart.
    // 'v1.2/notes' becomes 'v1.2/notes.pdf', 'a.txt' becomes 'a.pdf', and '.bashrc' becomes
    // '.bashrc.pdf'.
    const auto dot = input.rfind('.');
    // A dot that begins the name (a hidden file) is no extension.
    if (dot == std::string::npos || dot <= nameStart)
        return input + ".pdf";
    return input.substr(0, dot) + ".pdf";
}

}  // namespace brevund
