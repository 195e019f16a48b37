// txt2pdf: converts a text file into a PDF file from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "convert/converter.h"
#include "platform/console/consolemessageboxes.h"
#include "platform/nativefilesystem.h"
#include "platform/systemclock.h"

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

    ConsoleMessageBoxes messages;
    NativeFileSystem files;
    SystemClock clock;
    const Platform platform{messages, files, clock, CodePage::fromEnvironment()};
    DocState state;
    Converter converter(state, platform);
    const bool complete = converter.ConvertToPDF(options.input, options.output, options.author, options.creator,
                                                 options.keywords, options.subject, options.title, options.font,
                                                 options.size, options.rotate, options.pwidth, options.pheight);
    return complete ? 0 : 1;
}
