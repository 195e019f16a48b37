#include <algorithm>
#include <stdexcept>

#include "pdf/escapedtext.h"
#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

// Counts the characters of the buffer not counted yet; out of line, so that the check before it stays
// small enough to sit inside every line's end.
[[gnu::noinline]] bool countPassesLimit(DocState& s, const CodePage& codepage, std::int64_t limit)
{
    const std::string_view uncounted = s.outbuffer.view().substr(s.outbuffercounted);
    s.outbufferchars += static_cast<std::int64_t>(countEscapedChars(codepage, uncounted));
    s.outbuffercounted = s.outbuffer.size();
    return s.outbufferchars > limit;
}

}  // namespace

void PdfWriter::writeline(std::string_view line, bool final)
{
    const std::size_t start = state_.outbuffer.size();
    state_.outbuffer.append(line);
    endline(start, final);
}

void PdfWriter::compressstream()
{
    // The held data runs from the stream start to "ET"; the CR after it is the line end before "endstream".
    OutputBuffer& buffer = state_.outbuffer;
    const std::size_t start = *heldstream_;
    const std::size_t end = buffer.size() - 1;
    heldstream_.reset();
    if (!compressor_)
        compressor_ = std::make_unique<FlateCompressor>(settings_.compressionlevel);
    compressor_->compress(buffer.view().substr(start, end - start), compressed_);
    buffer.replace(start, end - start, compressed_);
    // Nothing in the stream was written out or had its position taken, so filepos may move back.
    state_.filepos -= static_cast<std::int64_t>(end - start) - static_cast<std::int64_t>(compressed_.size());
    if (heldlength_) {
        const std::string length = numberText(static_cast<std::int64_t>(compressed_.size()));
        buffer.replace(*heldlength_, lengthroom, length);
        state_.filepos -= static_cast<std::int64_t>(lengthroom - length.size());
    }
    if (bufferPassesLimit())
        flush();
}

bool PdfWriter::bufferPassesLimit()
{
    // A character takes at least one byte: while the characters counted and the bytes not yet counted
    // stay within the limit, so do the characters, and the count waits to take a longer stretch at once.
    const std::size_t uncountedBytes = state_.outbuffer.size() - state_.outbuffercounted;
    if (state_.outbufferchars + static_cast<std::int64_t>(uncountedBytes) <= chunkLimit)
        return false;
    return countPassesLimit(state_, platform_.codepage, chunkLimit);
}

void PdfWriter::openoutput(const std::string& path)
{
    if (!output_)
        output_ = platform_.files.openOutput(path);
}

void PdfWriter::flush()
{
    if (pipeline_) {
        // Whole pages go to the pipeline, a chunk of them at a time.
        if (!heldstream_ && state_.outbuffer.size() >= pipelinechunk)
            submitchunk();
        return;
    }
    writeout(state_.outbuffer);
    state_.outbuffer.clear();
    state_.outbuffercounted = 0;
    state_.outbufferchars = 0;
    heldstream_.reset();
}

void PdfWriter::writeout(OutputBuffer& bytes)
{
    try {
        // Opened once and kept open; after a failed open the next write-out tries again.
        if (!output_)
            openoutput(state_.outfile);
        try {
            output_->appendTaking(bytes);
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot write the file '" + state_.outfile + "': " + MessageBoxes::describe(error));
        }
    } catch (const std::exception& error) {
        // The chunk is lost, and the request reports the first failure.
        if (!state_.writeerror)
            state_.writeerror = error.what();
    }
    bytes.clear();
}

void PdfWriter::submitchunk()
{
    DocState& s = state_;
    // filepos has counted every byte of the buffer, in the uncompressed output.
    const std::int64_t rawstart = s.filepos - static_cast<std::int64_t>(s.outbuffer.size());
    pipeline_->submit(s.outbuffer, rawstart, std::move(chunkstreams_));
    chunkstreams_.clear();
    s.outbuffercounted = 0;
    s.outbufferchars = 0;
    // A few chunks ahead of the file keep every worker busy and the memory flat.
    writeready(2 * std::max(settings_.compressthreads, 1U));
}

void PdfWriter::writeready(std::size_t inflight)
{
    try {
        pipeline_->writeReady([this](OutputBuffer& bytes) { writeout(bytes); }, inflight);
    } catch (const std::exception& error) {
        if (!state_.writeerror)
            state_.writeerror = error.what();
    }
}

void PdfWriter::finishpipeline()
{
    if (!pipeline_)
        return;
    DocState& s = state_;
    if (!s.outbuffer.empty())
        submitchunk();
    writeready(0);
    for (std::int64_t object = 1; object <= s.objcount; ++object) {
        try {
            s.objoffsets.set(object, pipeline_->filePosition(s.objoffsets.at(object)));
        } catch (const std::out_of_range&) {
            // Not written yet: its position will be the file's.
        }
    }
    s.filepos = pipeline_->filePosition(s.filepos);
    pipeline_.reset();
}

void PdfWriter::closeoutput(bool complete)
{
    if (!output_)
        return;
    if (complete && !state_.writeerror) {
        try {
            output_->commit();
        } catch (const std::exception& error) {
            state_.writeerror = "Cannot write the file '" + state_.outfile + "': " + MessageBoxes::describe(error);
        }
    }
    output_.reset();
}

void PdfWriter::report(const std::exception& error)
{
    state_.stagefailed = true;
    platform_.messages.notify(error);
}

}  // namespace brevund
