// The command line of txt2pdf: txt2pdf [options] INPUT... [-o OUTPUT | --output-dir DIR].
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/wrapmode.h"

namespace brevund {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the default reading does with a character that no font can show.
enum class MissingGlyphs { Error, Replace };
enum class InvalidBytes { Error, Replace };

// "-" stands for standard input as an INPUT and for standard output as the OUTPUT.
inline constexpr const char* standardStream = "-";

struct CliOptions {
    std::vector<std::string> inputs;
    // The PDF file of each input, in the same order: -o, or beside its input, or in --output-dir.
    std::vector<std::string> outputs;
    // One -o for several inputs: they all go into that one document (not with --classic).
    bool combined = false;
    std::string font = "Times-Roman";  // Courier in the default reading unless --font is given
    bool fontGiven = false;
    std::int16_t size = 10;
    std::int16_t rotate = 0;
    // The page in inches, as the desktop program takes it: with --classic letter unless --paper, else
    // paperWidth and paperHeight.
    float pwidth = 8.5F;
    float pheight = 11.0F;
    // The page in points: --paper, else in the default reading the system's paper (systemPaper()).
    // --landscape has swapped the sides of both forms.
    double paperWidth = 0;
    double paperHeight = 0;
    bool landscape = false;
    // The default reading's margins in points, from --margin and --margin-top and the like; its layout
    // fills in those not given. --classic refuses them.
    std::optional<double> marginTop, marginBottom, marginLeft, marginRight;
    std::string author;
    std::string creator = "Brevund Text To PDF Converter";
    std::string keywords;
    std::string subject;
    std::string title;
    bool titleGiven = false;  // without --title, the default reading titles each PDF with its input's name
    unsigned jobs = 0;  // conversions at once; 0 until main puts in the number of cores
    bool quiet = false;
    bool help = false;
    bool version = false;

    // Content streams compressed with Flate: --compress or --no-compress, whichever comes last; without
    // either, in the default reading and not with --classic.
    bool compress = false;
    // Parsed and kept, with nothing behind them yet: the default reading's settings. txt2pdf refuses
    // them until they work (see main.cpp).
    bool classic = false;
    std::string encoding;
    int tabSize = 8;
    std::string fontFile;
    MissingGlyphs missing = MissingGlyphs::Replace;
    InvalidBytes invalid = InvalidBytes::Error;
    // Header and footer lines as typed, "left|centre|right"; --header alone gives the file name, its date
    // and "Page N of M". Not with --classic.
    std::optional<std::string> header;
    std::optional<std::string> footer;
    bool lineNumbers = false;  // not with --classic
    WrapMode wrap = WrapMode::Word;  // --wrap; not with --classic
    bool wrapMarker = false;
    int columns = 1;  // --columns, 1 to 8; not with --classic
    bool ansiKeep = true;  // --ansi: SGR's colours and weight drawn (keep), or no escape sequence (strip)
};

// True when name can stand in the file as a standard font's PDF name: no white space or delimiters.
bool isPdfFontName(const std::string& name);

// Throws UsageError with a one-line reason.
CliOptions parseOptions(const std::vector<std::string>& args);

// INPUT with its extension replaced by ".pdf", or ".pdf" added when it has none.
std::string defaultOutputPath(const std::string& input);

extern const char* const usageText;

}  // namespace brevund
