#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <map>

#include "pdf/pdfwriter.h"

namespace brevund {

const char* const usageText =
    "Usage: txt2pdf [options] INPUT [-o OUTPUT]\n"
    "Converts the plain text file INPUT into a PDF file.\n"
    "\n"
    "  -o, --output OUTPUT  the PDF file to write (default: INPUT with the extension .pdf)\n"
    "  --font NAME          Courier, Times-Roman (default), Arial, 宋体 or another PDF font name\n"
    "  --size N             font size in points, 1 to 1000 (default 10)\n"
    "  --rotate DEG         page rotation, a multiple of 90 (default 0)\n"
    "  --paper SIZE         letter (8.5x11, default), legal (8.5x14) or WxH in inches, such as 14x11\n"
    "  --author TEXT        document properties; --creator defaults to\n"
    "  --creator TEXT         \"Brevund Text To PDF Converter\"\n"
    "  --keywords TEXT\n"
    "  --subject TEXT\n"
    "  --title TEXT\n"
    "  --classic            read as the desktop program does (see below)\n"
    "  --encoding NAME      the input's encoding, any name iconv knows (default: the locale's)\n"
    "  --tab-size N         tabs reach the next multiple of N columns, 1 to 100 (default 8)\n"
    "  --font-file FILE     embed this font instead of the one fontconfig finds for --font\n"
    "  --missing WHAT       a character no font has: error (default) or replace (drawn as U+FFFD)\n"
    "  -h, --help           show this help\n"
    "  --version            show the version\n"
    "\n"
    "Lines end at LF, CR LF or CR; indentation stays, tabs are expanded, spaces at line ends go.\n"
    "Text that Windows-1252 holds is drawn in the standard fonts; other text in embedded fonts.\n"
    "With --classic, lines end at CR LF or at a CR alone, a lone LF stays part of its line, bytes\n"
    "pass through in the locale's code page and spaces at both ends of a line are trimmed.\n"
    "Exit status: 0 when the PDF is complete, 1 when the conversion failed, 2 for a usage error.\n";

namespace {

// The Chinese font name, as UTF-8 on the command line and as code page 936 in the file.
const std::string songtiUtf8 = "\xE5\xAE\x8B\xE4\xBD\x93";
const std::string songtiAnsi = "\xCB\xCE\xCC\xE5";

std::string checkedFontName(const std::string& name)
{
    if (name == songtiUtf8)
        return songtiAnsi;
    if (name.empty())
        throw UsageError("--font needs a name");
    for (char c : name) {
        // White space and delimiters would end the name or start other PDF syntax.
        if (std::string_view(" \t\r\n\f\v()<>[]{}/%#").find(c) != std::string_view::npos || c == '\0')
            throw UsageError("--font: '" + name + "' is not a PDF font name");
    }
    return name;
}

long wholeNumber(const std::string& option, const std::string& text)
{
    long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw UsageError(option + ": '" + text + "' is not a whole number");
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

}  // namespace

CliOptions parseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    const std::map<std::string, std::string*> texts = {
        {"--author", &options.author},     {"--creator", &options.creator}, {"--keywords", &options.keywords},
        {"--subject", &options.subject},   {"--title", &options.title},     {"-o", &options.output},
        {"--output", &options.output},     {"--encoding", &options.encoding}, {"--font-file", &options.fontFile},
    };
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPaths || arg == "-" || arg.empty() || arg[0] != '-') {
            if (!options.input.empty())
                throw UsageError("only one INPUT may be given; '" + arg + "' is a second one");
            options.input = arg;
            continue;
        }
        if (arg == "--") {
            onlyPaths = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--classic") {
            options.classic = true;
            continue;
        }
        const bool known = texts.count(arg) != 0 || arg == "--font" || arg == "--size" || arg == "--rotate"
                           || arg == "--paper" || arg == "--tab-size" || arg == "--missing";
        if (!known)
            throw UsageError("unknown option '" + arg + "'");
        if (i + 1 >= args.size())
            throw UsageError(arg + " needs a value");
        const std::string& value = args[++i];
        if (const auto text = texts.find(arg); text != texts.end()) {
            *text->second = value;
        } else if (arg == "--font") {
            options.font = checkedFontName(value);
        } else if (arg == "--size") {
            const long size = wholeNumber(arg, value);
            if (size < 1 || size > 1000)
                throw UsageError("--size must be from 1 to 1000 points");
            options.size = static_cast<std::int16_t>(size);
        } else if (arg == "--rotate") {
            const long degrees = wholeNumber(arg, value);
            if (degrees % 90 != 0 || degrees < -32760 || degrees > 32760)
                throw UsageError("--rotate must be a multiple of 90");
            options.rotate = static_cast<std::int16_t>(degrees);
        } else if (arg == "--tab-size") {
            const long size = wholeNumber(arg, value);
            if (size < 1 || size > 100)
                throw UsageError("--tab-size must be from 1 to 100");
            options.tabSize = static_cast<int>(size);
        } else if (arg == "--missing") {
            if (value != "error" && value != "replace")
                throw UsageError("--missing must be error or replace");
            options.missing = value == "error" ? MissingGlyphs::Error : MissingGlyphs::Replace;
        } else {
            setPaper(options, value);
        }
    }
    if (options.help || options.version)
        return options;
    if (options.input.empty())
        throw UsageError("no INPUT file given");
    if (options.output.empty())
        options.output = defaultOutputPath(options.input);
    const auto pagewidth = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(options.pwidth) * 72.0));
    if (charactersPerLine(options.font, options.size, pagewidth) < 2)
        throw UsageError("the paper is too narrow for this font size: fewer than 2 characters fit on a line");
    return options;
}

std::string defaultOutputPath(const std::string& input)
{
    const auto slash = input.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = input.rfind('.');
    // A dot that begins the name (a hidden file) is no extension.
    if (dot == std::string::npos || dot <= nameStart)
        return input + ".pdf";
    return input.substr(0, dot) + ".pdf";
}

}  // namespace brevund
