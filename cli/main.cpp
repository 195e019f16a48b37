// txt2pdf: converts text files into PDF files from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/conversions.h"
#include "cli/options.h"
#include "cli/standardstreams.h"
#include "platform/nativefilesystem.h"
#include "simd/isa.h"
#if BREVUND_DEFAULT_READING
#include "text/decoder.h"
#endif

namespace {

using namespace brevund;

int usageError(const std::string& reason)
{
    std::fprintf(stderr, "txt2pdf: %s\nTry 'txt2pdf --help' for more information.\n", reason.c_str());
    return 2;
}

// The first option given that has nothing behind it yet, or nullptr.
const char* unavailableOption([[maybe_unused]] const CliOptions& options)
{
#ifdef _WIN32
    // The Windows build has no Flate library.
    if (options.compress)
        return "--compress";
#endif
#if !BREVUND_DEFAULT_READING
    // Without the default reading's libraries, txt2pdf converts as --classic does.
    if (!options.encoding.empty())
        return "--encoding";
    if (options.tabSize != CliOptions().tabSize)
        return "--tab-size";
    if (!options.fontFile.empty())
        return "--font-file";
    if (options.missing != CliOptions().missing)
        return "--missing";
    if (options.invalid != CliOptions().invalid)
        return "--invalid";
#endif
    return nullptr;
}

// The bytes of every named input, for the percentage; 0 when standard input is among them.
std::uint64_t totalLength(const std::vector<std::string>& inputs)
{
    NativeFileSystem files;
    std::uint64_t total = 0;
    for (const auto& input : inputs) {
        if (input == standardStream)
            return 0;
        total += files.fileLength(input).value_or(0);
    }
    return total;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The kernels BREVUND_ISA forces are the whole program's: a choice that cannot stand converts nothing.
    if (const std::string& refusal = programIsaChoice().refusal; !refusal.empty()) {
        std::fprintf(stderr, "txt2pdf: %s\n", refusal.c_str());
        return 2;
    }
    CliOptions options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return usageError(error.what());
    }
    if (options.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("txt2pdf " BREVUND_VERSION);
        return 0;
    }
    if (const char* option = unavailableOption(options))
        return usageError(std::string(option) + " is not available in this version");
#if BREVUND_DEFAULT_READING
    if (!options.classic && !options.encoding.empty() && !encodingIsKnown(options.encoding))
        return usageError("--encoding: '" + options.encoding + "' is not an encoding this system knows");
#endif
    if (options.outputs.front() == standardStream && isTerminal(StandardStream::Output))
        return usageError("will not write a PDF to a terminal; redirect standard output or give -o FILE");

    prepareStandardStreams();
    if (options.jobs == 0)
        options.jobs = availableProcessors();
    ProgressLine progress(!options.quiet && isTerminal(StandardStream::Error),
                          totalLength(options.inputs) * readingPasses(options), options.inputs.size());
    const std::vector<std::string> failed = convertAll(options, progress);
    progress.stop();
    if (options.combined && !failed.empty()) {
        std::fprintf(stderr, "txt2pdf: '%s' was not written\n", options.outputs.front().c_str());
    } else if (options.inputs.size() > 1) {
        for (const auto& input : failed)
            std::fprintf(stderr, "txt2pdf: '%s' was not converted\n", input.c_str());
    }
    return failed.empty() ? 0 : 1;
}
