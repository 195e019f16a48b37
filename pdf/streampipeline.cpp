/*
 * Deflates the stream data of PDF output on worker threads while keeping the bytes in the order
 * they were submitted. submit queues a chunk of raw output with the positions of its streams and
 * length fields. A worker, or the caller inside writeReady, puts compressed data and true lengths
 * in their place. writeReady passes chunks on strictly from the queue's front and adds their
 * shrinks to shifts_, which filePosition uses to map raw offsets. chunks_, spare_, stopping_ and
 * each chunk's taken and finished flags are shared under mutex_.
 */
#include "pdf/streampipeline.h"

#include <algorithm>
#include <string>

#include "pdf/flate.h"
#include "pdf/numbertext.h"

namespace brevund {

StreamPipeline::StreamPipeline(int level, unsigned workers) : level_(level)
{
    // At least one worker starts even when workers is 0, so a queued chunk has a thread to take
    // it.
    for (unsigned i = 0; i < std::max(workers, 1U); ++i)
        workers_.emplace_back([this, level] { work(level); });
}

StreamPipeline::~StreamPipeline()
{
    {
        const std::lock_guard lock(mutex_);
        // Workers check stopping_ before taking a chunk, so a chunk still untaken at destruction
        // is never compressed.
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void StreamPipeline::submit(OutputBuffer& buffer, std::int64_t rawstart, std::vector<Stream> streams)
{
    std::unique_ptr<Chunk> chunk;
    {
        const std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    if (!chunk)
        chunk = std::make_unique<Chunk>();
    // buffer is left with the spare chunk's old storage, emptied by clear.
    chunk->raw.swap(buffer);
    buffer.clear();
    chunk->done.clear();
    // rawstart is the raw offset of the buffer's first byte, so shrinks can be keyed by
    // document-wide positions.
    chunk->rawstart = rawstart;
    chunk->streams = std::move(streams);
    chunk->shrinks.clear();
    chunk->failure = nullptr;
    chunk->taken = false;
    chunk->finished = false;
    {
        const std::lock_guard lock(mutex_);
        chunks_.push_back(std::move(chunk));
    }
    queued_.notify_one();
}

void StreamPipeline::writeReady(const Write& write, std::size_t inflight)
{
    for (;;) {
        std::unique_ptr<Chunk> chunk;
        {
            std::unique_lock lock(mutex_);
            if (chunks_.empty())
                return;
            if (!chunks_.front()->finished) {
                // Up to inflight chunks may stay pending: with inflight 2 and three queued, the
                // caller must help or wait.
                if (chunks_.size() <= inflight)
                    return;
                // Rather than wait for the workers, the caller compresses a chunk none has taken.
                if (Chunk* untaken = takeChunk()) {
                    lock.unlock();
                    if (!stealer_)
                        stealer_ = std::make_unique<FlateCompressor>(level_);
                    finish(*untaken, *stealer_);
                    continue;
                }
                finished_.wait(lock, [this] { return chunks_.front()->finished; });
            }
            chunk = std::move(chunks_.front());
            chunks_.pop_front();
        }
        // A failed chunk is rethrown on the writing thread and is not returned to spare_.
        if (chunk->failure)
            std::rethrow_exception(chunk->failure);
        // The shrinks add up over the document, in the order of the raw positions.
        std::int64_t total = shifts_.empty() ? 0 : shifts_.back().second;
        for (const auto& [position, fewer] : chunk->shrinks) {
            total += fewer;
            shifts_.emplace_back(position, total);
        }
        write(chunk->done);
        chunk->raw.clear();
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(chunk));
    }
}

std::int64_t StreamPipeline::filePosition(std::int64_t raw) const
{
    // The last shrink at or before raw applies, with all before it.
    const auto after = std::upper_bound(shifts_.begin(), shifts_.end(), raw,
                                        [](std::int64_t position, const auto& shift) { return position < shift.first; });
    // With the shifts above, raw 50 stays 50, raw 250 becomes 210 and raw 300 becomes 250; this is
    // valid only for chunks already written.
    return after == shifts_.begin() ? raw : raw - std::prev(after)->second;
}

void StreamPipeline::work(int level)
{
    FlateCompressor compressor(level);
    for (;;) {
        Chunk* chunk = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Waking for any untaken chunk, not just the front, lets workers run ahead of the
            // writer.
            queued_.wait(lock, [this] {
                return stopping_ || std::any_of(chunks_.begin(), chunks_.end(), [](const auto& c) { return !c->taken; });
            });
            if (stopping_)
                return;
            chunk = takeChunk();
        }
        // The chunk stays owned by chunks_; compression runs outside the lock through this
        // pointer.
        finish(*chunk, compressor);
    }
}

StreamPipeline::Chunk* StreamPipeline::takeChunk()
{
    for (const auto& candidate : chunks_) {
        if (!candidate->taken) {
            candidate->taken = true;
            return candidate.get();
        }
    }
    return nullptr;
}

void StreamPipeline::finish(Chunk& chunk, FlateCompressor& compressor)
{
    try {
        compress(chunk, compressor);
    } catch (...) {
        // The exception is kept rather than lost on this thread, so writeReady can rethrow it in
        // order.
        chunk.failure = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        // Setting the flag under the lock keeps the predicate wait in writeReady from missing it.
        chunk.finished = true;
    }
    finished_.notify_all();
}

void StreamPipeline::compress(Chunk& chunk, FlateCompressor& compressor)
{
    const std::string_view raw = chunk.raw.view();
    std::string compressed;
    std::size_t from = 0;
    // Copies the raw bytes up to start, puts text in place of those up to end, and notes the shrink.
    const auto replace = [&](std::size_t start, std::size_t end, std::string_view text) {
        chunk.done.append(raw.substr(from, start - from));
        chunk.done.append(text);
        from = end;
        chunk.shrinks.emplace_back(chunk.rawstart + static_cast<std::int64_t>(end),
                                   static_cast<std::int64_t>(end - start) - static_cast<std::int64_t>(text.size()));
    };
    for (const Stream& stream : chunk.streams) {
        compressor.compress(raw.substr(stream.datastart, stream.dataend - stream.datastart), compressed);
        const std::string length = numberText(static_cast<std::int64_t>(compressed.size()));
        // The length stands after the stream, in an object of its own, or before it, in its dictionary.
        if (stream.lengthstart > stream.datastart) {
            replace(stream.datastart, stream.dataend, compressed);
            replace(stream.lengthstart, stream.lengthend, length);
        } else {
            replace(stream.lengthstart, stream.lengthend, length);
            replace(stream.datastart, stream.dataend, compressed);
        }
    }
    chunk.done.append(raw.substr(from));
}

}  // namespace brevund
