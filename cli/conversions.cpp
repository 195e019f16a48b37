#include "cli/conversions.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "cli/commandlinefilesystem.h"
#include "cli/filedate.h"
#include "cli/options.h"
#include "cli/pausingmessageboxes.h"
#include "convert/converter.h"
#include "platform/console/consolemessageboxes.h"
#include "platform/nativefilesystem.h"
#include "platform/systemclock.h"
#if BREVUND_DEFAULT_READING
#include "pdf/standardfonts.h"
#include "text/unicodeconverter.h"
#endif

namespace brevund {

namespace {

#if BREVUND_DEFAULT_READING
// The default reading titles a document with its input's file name unless --title says otherwise.
std::string titleOf(const CliOptions& options, const std::string& input)
{
    if (options.titleGiven || input == standardStream)
        return options.title;
    return std::filesystem::path(input).filename().string();
}
#endif

#if BREVUND_DEFAULT_READING
// A font that no standard font's metrics describe is embedded, whatever the text.
const StandardFont* textFont(const CliOptions& options)
{
    const StandardFont* font = options.fontFile.empty() ? standardFont(options.font) : nullptr;
    if (font == nullptr || font->name == "Symbol" || font->name == "ZapfDingbats")
        return nullptr;  // their codes are not Windows-1252 letters
    return font;
}

PageDecor pageDecor(const CliOptions& options, const std::string& input)
{
    PageDecor decor;
    if (options.header)
        decor.header = parseDecorLine(decorFieldText(*options.header));
    if (options.footer)
        decor.footer = parseDecorLine(decorFieldText(*options.footer));
    if (!decor.any())
        return decor;
    const bool standardInput = input == standardStream;
    decor.fields.name = decorFieldText(standardInput ? "standard input" : std::filesystem::path(input).filename().string());
    decor.fields.path = decorFieldText(standardInput ? "standard input" : input);
    decor.fields.date = inputDate(input);
    decor.fields.title = decorFieldText(titleOf(options, input));
    return decor;
}

ReadingOptions readingOptions(const CliOptions& options, const std::string& input)
{
    ReadingOptions reading;
    reading.encoding = options.encoding;
    reading.tabSize = options.tabSize;
    reading.fontFile = options.fontFile;
    const StandardFont* font = textFont(options);
    reading.standardFont = font != nullptr;
    if (font != nullptr)
        reading.standardWidths = font->widths;
    reading.replaceMissing = options.missing == MissingGlyphs::Replace;
    reading.replaceInvalid = options.invalid == InvalidBytes::Replace;
    reading.compress = options.compress;
    // One document at a time compresses on every processor: a worker on each but the one the text
    // flows on, which compresses too when the workers fall behind. Several at once already keep them busy.
    if (options.inputs.size() == 1 || options.combined) {
        const unsigned processors = std::thread::hardware_concurrency();
        reading.compressThreads = processors > 1 ? processors - 1 : 1;
    }
    const PageMargins defaults;
    reading.margins = PageMargins{options.marginTop.value_or(defaults.top), options.marginBottom.value_or(defaults.bottom),
                                  options.marginLeft.value_or(defaults.left), options.marginRight.value_or(defaults.right)};
    reading.decor = pageDecor(options, input);
    reading.lineNumbers = options.lineNumbers;
    reading.wrap = options.wrap;
    reading.wrapMarker = options.wrapMarker;
    reading.columns = options.columns;
    reading.ansi = options.ansiKeep ? AnsiMode::Keep : AnsiMode::Strip;
    return reading;
}
#endif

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
            ReadingOptions reading = readingOptions(options, input);
            // A standard font goes into the file by its PDF name, whatever alias named it.
            const std::string font = reading.standardWidths ? std::string(standardFont(options.font)->name) : options.font;
            UnicodeConverter converter(state, platform);
            return converter.ConvertToPDF(input, output, options.author, options.creator, options.keywords,
                                          options.subject, titleOf(options, input), font, options.size,
                                          options.rotate, static_cast<float>(options.paperWidth / 72),
                                          static_cast<float>(options.paperHeight / 72), reading);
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

#if BREVUND_DEFAULT_READING
// Every input into the one output: the default reading's combined document.
bool convertCombined(const CliOptions& options, MessageBoxes& messages, std::atomic<std::uint64_t>* bytesRead)
{
    const std::string& output = options.outputs.front();
    try {
        NativeFileSystem system;
        CommandLineFileSystem files(system, false, output == standardStream, bytesRead);
        SystemClock clock;
        const Platform platform{messages, files, clock, CodePage::fromEnvironment()};
        DocState state;
        ReadingOptions reading = readingOptions(options, options.inputs.front());
        std::vector<DecorFields> fields;
        for (const std::string& input : options.inputs) {
            // The outline names each file as its header would, whatever decorations are asked for.
            DecorFields file = pageDecor(options, input).fields;
            if (file.name.empty())
                file = DecorFields{decorFieldText(std::filesystem::path(input).filename().string()), decorFieldText(input),
                                   inputDate(input), decorFieldText(titleOf(options, input))};
            fields.push_back(file);
        }
        const std::string font = reading.standardWidths ? std::string(standardFont(options.font)->name) : options.font;
        // The document's title: --title, else the output's name without its extension.
        const std::string title = options.titleGiven || output == standardStream
                                      ? options.title
                                      : std::filesystem::path(output).stem().string();
        UnicodeConverter converter(state, platform);
        return converter.ConvertToPDF(options.inputs, fields, output, options.author, options.creator, options.keywords,
                                      options.subject, title, font, options.size, options.rotate,
                                      static_cast<float>(options.paperWidth / 72),
                                      static_cast<float>(options.paperHeight / 72), reading);
    } catch (const std::exception& error) {
        messages.notify(error);
        return false;
    }
}
#endif

}  // namespace

std::uint64_t readingPasses([[maybe_unused]] const CliOptions& options)
{
#if BREVUND_DEFAULT_READING
    // The standard fonts go through the text once into a file, in the hope that Windows-1252 holds
    // it; a font to embed, or standard output, needs the census first.
    if (!options.classic) {
        const bool standardFonts = textFont(options) != nullptr;
        const bool toFiles = std::none_of(options.outputs.begin(), options.outputs.end(),
                                          [](const std::string& output) { return output == standardStream; });
        // Line numbers count the line ends first, for the gutter's width.
        // A combined document takes the census of every input first.
        return (standardFonts && toFiles && !options.combined ? 1U : 2U) + (options.lineNumbers ? 1U : 0U);
    }
#endif
    return 1;
}

std::vector<std::string> convertAll(const CliOptions& options, ProgressLine& progress)
{
    ConsoleMessageBoxes console("txt2pdf");
    PausingMessageBoxes messages(console, progress);
#if BREVUND_DEFAULT_READING
    if (options.combined)
        return convertCombined(options, messages, progress.counter(0)) ? std::vector<std::string>{} : options.inputs;
#endif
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
