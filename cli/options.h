// The command line of txt2pdf: txt2pdf [options] INPUT [-o OUTPUT].
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace brevund {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the default reading does with a character that no installed font has.
enum class MissingGlyphs { Error, Replace };

struct CliOptions {
    std::string input;
    std::string output;
    std::string font = "Times-Roman";
    std::int16_t size = 10;
    std::int16_t rotate = 0;
    float pwidth = 8.5F;
    float pheight = 11.0F;
    std::string author;
    std::string creator = "Brevund Text To PDF Converter";
    std::string keywords;
    std::string subject;
    std::string title;
    bool classic = false;        // today's reading: CR LF or CR line ends, bytes in the locale's code page
    std::string encoding;        // the default reading's input encoding; empty: the locale's
    int tabSize = 8;
    std::string fontFile;        // a font file to embed instead of the --font family's
    MissingGlyphs missing = MissingGlyphs::Error;
    bool help = false;
    bool version = false;
};

// Throws UsageError with a one-line reason.
CliOptions parseOptions(const std::vector<std::string>& args);

// INPUT with its extension replaced by ".pdf", or ".pdf" added when it has none.
std::string defaultOutputPath(const std::string& input);

extern const char* const usageText;

}  // namespace brevund
