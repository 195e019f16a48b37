#include "cli/conversions.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "cli/commandlinefilesystem.h"
#include "cli/options.h"
#include "cli/pausingmessageboxes.h"
#include "convert/converter.h"
#include "platform/console/consolemessageboxes.h"
#include "platform/nativefilesystem.h"
#include "platform/systemclock.h"
#if BREVUND_DEFAULT_READING
#include "text/unicodeconverter.h"
#endif

namespace brevund {

namespace {

bool convertOne(const CliOptions& options, std::size_t index, MessageBoxes& messages,
                std::atomic<std::uint64_t>* bytesRead)
{
    const std::string& input = options.inputs[index];
    const std::string& output = options.outputs[index];
    try {
        NativeFileSystem system;
        CommandLineFileSystem files(system, input == standardStream, output == standardStream, bytesRead);
        SystemClock clock;
        const Platform platform{messages, files, clock, CodePage::fromEnvironment()};
        DocState state;
#if BREVUND_DEFAULT_READING
        if (!options.classic) {
            ReadingOptions reading;
            reading.encoding = options.encoding;
            reading.tabSize = options.tabSize;
            reading.fontFile = options.fontFile;
            reading.standardFont = isPdfFontName(options.font);
            reading.replaceMissing = options.missing == MissingGlyphs::Replace;
            reading.compress = options.compress;
            UnicodeConverter converter(state, platform);
            return converter.ConvertToPDF(input, output, options.author, options.creator, options.keywords,
                                          options.subject, options.title, options.font, options.size,
                                          options.rotate, options.pwidth, options.pheight, reading);
        }
#endif
        Converter converter(state, platform, WriterSettings{.compress = options.compress});
        return converter.ConvertToPDF(input, output, options.author, options.creator, options.keywords,
                                      options.subject, options.title, options.font, options.size, options.rotate,
                                      options.pwidth, options.pheight);
    } catch (const std::exception& error) {
        // Out of memory or no thread to run on: this conversion fails, the others go on.
        messages.notify(error);
        return false;
    }
}

}  // namespace

std::uint64_t readingPasses([[maybe_unused]] const CliOptions& options)
{
#if BREVUND_DEFAULT_READING
    // The standard fonts go through the text once into a file, in the hope that Windows-1252 holds
    // it; a font to embed, or standard output, needs the census first.
    if (!options.classic) {
        const bool standardFonts = options.fontFile.empty() && isPdfFontName(options.font);
        const bool toFiles = std::none_of(options.outputs.begin(), options.outputs.end(),
                                          [](const std::string& output) { return output == standardStream; });
        return standardFonts && toFiles ? 1 : 2;
    }
#endif
    return 1;
}

std::vector<std::string> convertAll(const CliOptions& options, ProgressLine& progress)
{
    ConsoleMessageBoxes console("txt2pdf");
    PausingMessageBoxes messages(console, progress);
    const std::size_t count = options.inputs.size();
    std::vector<char> complete(count, 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++)
            complete[index] = convertOne(options, index, messages, progress.counter(index)) ? 1 : 0;
    };
    const std::size_t workers = std::min<std::size_t>(std::max(options.jobs, 1U), count);
    {
        std::vector<std::jthread> helpers;
        try {
            for (std::size_t i = 1; i < workers; ++i)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // The system gives no more threads: the ones there are do all the work.
        }
        work();
    }
    std::vector<std::string> failed;
    for (std::size_t index = 0; index < count; ++index) {
        if (complete[index] == 0)
            failed.push_back(options.inputs[index]);
    }
    return failed;
}

}  // namespace brevund
