#include <stdexcept>

#include "pdf/pdfwriter.h"

namespace brevund {

namespace {
constexpr std::int64_t chunkLimit = 32000;  // characters buffered before a write-out
}

void PdfWriter::writeline(std::string_view line, bool final)
{
    // Every line ends with a carriage return alone; filepos counts bytes, the buffer limit characters.
    state_.filepos += static_cast<std::int64_t>(line.size()) + 1;
    state_.outbuffer.append(line);
    state_.outbuffer += '\r';
    state_.outbufferchars += static_cast<std::int64_t>(platform_.codepage.countChars(line)) + 1;
    if (state_.outbufferchars > chunkLimit || final)
        flush();
}

void PdfWriter::flush()
{
    try {
        platform_.files.appendToFile(state_.outfile, state_.outbuffer, state_.createdoutput);
    } catch (const std::exception& error) {
        // The chunk is lost; the next write-out tries the file again, and the request reports the first failure.
        if (!state_.writeerror)
            state_.writeerror = error.what();
    }
    state_.outbuffer.clear();
    state_.outbufferchars = 0;
}

void PdfWriter::report(const std::exception& error)
{
    state_.stagefailed = true;
    platform_.messages.notify(error.what());
}

}  // namespace brevund
