// txt2pdf: converts a text file into a PDF file from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "convert/converter.h"
#include "platform/console/consolemessageboxes.h"
#include "platform/posix/posixfilesystem.h"
#include "platform/systemclock.h"
#include "text/decoder.h"
#include "text/unicodeconverter.h"

int main(int argc, char* argv[])
{
    using namespace brevund;
    CliOptions options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "txt2pdf: %s\nTry 'txt2pdf --help' for more information.\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("txt2pdf " BREVUND_VERSION);
        return 0;
    }

    if (!options.classic && !options.encoding.empty() && !encodingIsKnown(options.encoding)) {
        std::fprintf(stderr, "txt2pdf: --encoding: '%s' is not an encoding this system knows\n", options.encoding.c_str());
        return 2;
    }

    ConsoleMessageBoxes messages;
    PosixFileSystem files;
    SystemClock clock;
    DocState state;
    if (options.classic) {
        const Platform platform{messages, files, clock, CodePage::fromEnvironment()};
        Converter converter(state, platform);
        const bool complete = converter.ConvertToPDF(options.input, options.output, options.author, options.creator,
                                                     options.keywords, options.subject, options.title, options.font,
                                                     options.size, options.rotate, options.pwidth, options.pheight);
        return complete ? 0 : 1;
    }
    // The default reading hands the classic writer Windows-1252 lines: one byte a character.
    const Platform platform{messages, files, clock, CodePage(CodePage::Kind::SingleByte)};
    ReadingOptions reading;
    reading.encoding = options.encoding;
    reading.tabSize = options.tabSize;
    reading.fontFile = options.fontFile;
    reading.replaceMissing = options.missing == MissingGlyphs::Replace;
    UnicodeConverter converter(state, platform);
    const bool complete = converter.ConvertToPDF(options.input, options.output, options.author, options.creator,
                                                 options.keywords, options.subject, options.title, options.font,
                                                 options.size, options.rotate, options.pwidth, options.pheight, reading);
    return complete ? 0 : 1;
}
