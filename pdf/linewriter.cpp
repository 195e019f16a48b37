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
    if (final || bufferPassesLimit())
        flush();
}

bool PdfWriter::bufferPassesLimit()
{
    // A character takes at least one byte: a buffer of no more bytes than the limit is within it.
    if (state_.outbuffer.size() <= static_cast<std::size_t>(chunkLimit))
        return false;
    const std::string_view uncounted = std::string_view(state_.outbuffer).substr(state_.outbuffercounted);
    state_.outbufferchars += static_cast<std::int64_t>(platform_.codepage.countChars(uncounted));
    state_.outbuffercounted = state_.outbuffer.size();
    return state_.outbufferchars > chunkLimit;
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
    state_.outbuffercounted = 0;
    state_.outbufferchars = 0;
}

void PdfWriter::report(const std::exception& error)
{
    state_.stagefailed = true;
    platform_.messages.notify(error.what());
}

}  // namespace brevund
