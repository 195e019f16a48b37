#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "pdf/pdfwriter.h"

namespace brevund {

const char* const usageText =
    "Usage: txt2pdf [options] INPUT... [-o OUTPUT | --output-dir DIR]\n"
    "Converts each plain text file INPUT into a PDF file; '-' reads standard input.\n"
    "\n"
    "  -o, --output OUTPUT    the PDF file to write, '-' for standard output (one INPUT only;\n"
    "                         default: INPUT with the extension .pdf, standard output for '-')\n"
    "  --output-dir DIR       write each PDF into DIR instead of beside its INPUT\n"
    "  -j, --jobs N           convert N files at once (default: the number of processors)\n"
    "  -q, --quiet            no progress line on a terminal\n"
    "  --font NAME            Courier, Times-Roman (default), Arial, 宋体 or another PDF font name;\n"
    "                           without --classic, any font family fontconfig knows\n"
    "  --size N               font size in points, 1 to 1000 (default 10)\n"
    "  --rotate DEG           page rotation, a multiple of 90 (default 0)\n"
    "  --paper SIZE           letter (8.5x11, default), legal (8.5x14) or WxH in inches, such as 14x11\n"
    "  --compress             compress the pages' content streams (Flate)\n"
    "  --author TEXT          document properties; --creator defaults to\n"
    "  --creator TEXT           \"Brevund Text To PDF Converter\"\n"
    "  --keywords TEXT\n"
    "  --subject TEXT\n"
    "  --title TEXT\n"
    "  --classic              read as the desktop program does (see below)\n"
    "  --encoding NAME        the input's encoding, any name iconv knows (default: the locale's)\n"
    "  --tab-size N           tabs reach the next multiple of N columns, 1 to 64 (default 8)\n"
    "  --font-file FILE       embed this font instead of the one fontconfig finds for --font\n"
    "  --missing WHAT         a character no font has: error (default) or replace (drawn as U+FFFD)\n"
    "  -h, --help             show this help\n"
    "  --version              show the version\n"
    "\n"
    "Options take their value as --size 12 or --size=12; '--' ends the options.\n"
    "Lines end at LF, CR LF or CR; indentation stays, tabs are expanded, spaces at line ends go.\n"
    "Text that Windows-1252 holds is drawn in the standard fonts; other text in embedded fonts.\n"
    "With --classic, lines end at CR LF or at a CR alone, a lone LF stays part of its line, bytes\n"
    "pass through in the locale's code page and spaces at both ends of a line are trimmed.\n"
    "Exit status: 0 when every PDF is complete, 1 when a conversion failed, 2 for a usage error.\n";

bool isPdfFontName(const std::string& name)
{
    // White space and delimiters would end the name or start other PDF syntax.
    return !name.empty() && name.find_first_of(std::string_view(" \t\r\n\f\v()<>[]{}/%#\0", 18)) == std::string::npos;
}

namespace {

// The values as typed, checked and converted after parsing so that every refusal names its rule.
struct TypedValues {
    std::string output;
    std::string outputDir;
    std::string font;
    std::string size;
    std::string rotate;
    std::string paper;
    std::string jobs;
    std::string tabSize;
    std::string missing;
};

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
    app.add_option("--author", options.author);
    app.add_option("--creator", options.creator);
    app.add_option("--keywords", options.keywords);
    app.add_option("--subject", options.subject);
    app.add_option("--title", options.title);
    app.add_flag("--compress", options.compress);
    app.add_flag("--classic", options.classic);
    app.add_option("--encoding", options.encoding);
    app.add_option("--tab-size", typed.tabSize);
    app.add_option("--font-file", options.fontFile);
    app.add_option("--missing", typed.missing);
    app.add_option("INPUT", options.inputs)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The Chinese font name, as UTF-8 on the command line and as code page 936 in the file.
const std::string songtiUtf8 = "\xE5\xAE\x8B\xE4\xBD\x93";
const std::string songtiAnsi = "\xCB\xCE\xCC\xE5";

#if BREVUND_DEFAULT_READING
constexpr bool hasDefaultReading = true;
#else
constexpr bool hasDefaultReading = false;  // txt2pdf reads as --classic does
#endif

// In the classic structure the name stands in the file as a PDF name; the default reading can also
// hand any family to fontconfig, spaces and all ("DejaVu Sans Mono").
std::string checkedFontName(const std::string& name, bool pdfNameOnly)
{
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
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw UsageError(option + ": '" + text + "' is not a whole number");
    if (value < low || value > high)
        throw UsageError(rule);
    return value;
}

float inches(const std::string& text)
{
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value > 0) || value > 200)
        throw UsageError("--paper: each side must be a number of inches above 0 and at most 200");
    return value;
}

void setPaper(CliOptions& options, const std::string& text)
{
    if (text == "letter") {
        options.pwidth = 8.5F;
        options.pheight = 11.0F;
        return;
    }
    if (text == "legal") {
        options.pwidth = 8.5F;
        options.pheight = 14.0F;
        return;
    }
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        throw UsageError("--paper: '" + text + "' is not letter, legal or WxH");
    options.pwidth = inches(text.substr(0, x));
    options.pheight = inches(text.substr(x + 1));
}

MissingGlyphs missingGlyphs(const std::string& text)
{
    if (text == "error")
        return MissingGlyphs::Error;
    if (text == "replace")
        return MissingGlyphs::Replace;
    throw UsageError("--missing: '" + text + "' is not error or replace");
}

void convertTypedValues(const CLI::App& app, const TypedValues& typed, CliOptions& options)
{
    if (app.count("--font") > 0)
        options.font = checkedFontName(typed.font, options.classic || !hasDefaultReading);
    if (app.count("--size") > 0)
        options.size = static_cast<std::int16_t>(
            wholeNumber("--size", typed.size, 1, 1000, "--size must be from 1 to 1000 points"));
    if (app.count("--rotate") > 0) {
        const std::string rule = "--rotate must be a multiple of 90";
        const long degrees = wholeNumber("--rotate", typed.rotate, -32760, 32760, rule);
        if (degrees % 90 != 0)
            throw UsageError(rule);
        options.rotate = static_cast<std::int16_t>(degrees);
    }
    if (app.count("--paper") > 0)
        setPaper(options, typed.paper);
    if (app.count("--jobs") > 0)
        options.jobs =
            static_cast<unsigned>(wholeNumber("--jobs", typed.jobs, 1, 1024, "--jobs must be from 1 to 1024"));
    if (app.count("--tab-size") > 0)
        options.tabSize =
            static_cast<int>(wholeNumber("--tab-size", typed.tabSize, 1, 64, "--tab-size must be from 1 to 64"));
    if (app.count("--missing") > 0)
        options.missing = missingGlyphs(typed.missing);
    if (app.count("--encoding") > 0 && options.encoding.empty())
        throw UsageError("--encoding needs a name");
    if (app.count("--font-file") > 0 && options.fontFile.empty())
        throw UsageError("--font-file needs a file name");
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
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path(path).lexically_normal().string();
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    if (error)
        return absolute.lexically_normal().string();
    return (folder / absolute.filename()).string();
}

void planOutputs(CliOptions& options, const std::string& output, const std::string& outputDir)
{
    const bool readsStandardInput =
        std::find(options.inputs.begin(), options.inputs.end(), standardStream) != options.inputs.end();
    if (!output.empty() && !outputDir.empty())
        throw UsageError("-o and --output-dir cannot be given together");
    if (!output.empty() && options.inputs.size() > 1)
        throw UsageError("-o takes one INPUT only; give --output-dir DIR for several");
    if (readsStandardInput && options.inputs.size() > 1)
        throw UsageError("standard input ('-') must be the only INPUT");
    if (readsStandardInput && !outputDir.empty())
        throw UsageError("standard input has no name for a file in --output-dir; give -o OUTPUT");

    // Two conversions writing one file, or one writing another's input, would spoil each other.
    std::map<std::string, std::string> inputs, outputs;
    for (const auto& input : options.inputs)
        inputs.emplace(comparable(input), input);
    for (const auto& input : options.inputs) {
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
            const auto [writer, fresh] = outputs.emplace(key, input);
            if (!fresh)
                throw UsageError("'" + input + "' and '" + writer->second + "' would both be written to '" + path
                                 + "'");
            // Writing its own input is refused by the conversion itself, with the usual message.
            if (const auto reader = inputs.find(key); reader != inputs.end() && reader->second != input)
                throw UsageError("'" + input + "' would be written to '" + path + "', which is also an INPUT");
        }
        options.outputs.push_back(path);
    }
}

}  // namespace

CliOptions parseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    TypedValues typed;
    CLI::App app;
    declareOptions(app, options, typed);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& error) {
        const std::string what = error.what();
        throw UsageError(what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    for (const auto& extra : app.remaining()) {
        // With extras allowed, CLI11 hands back the "--" that ended the options.
        if (extra != "--")
            throw UsageError("unknown option '" + extra + "'");
    }
    if (options.help || options.version)
        return options;

    convertTypedValues(app, typed, options);
    if (options.inputs.empty())
        throw UsageError("no INPUT file given");
    planOutputs(options, typed.output, typed.outputDir);
    const auto pagewidth = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(options.pwidth) * 72.0));
    if (charactersPerLine(options.font, options.size, pagewidth) < 2)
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
    const auto dot = input.rfind('.');
    // A dot that begins the name (a hidden file) is no extension.
    if (dot == std::string::npos || dot <= nameStart)
        return input + ".pdf";
    return input.substr(0, dot) + ".pdf";
}

}  // namespace brevund
