// The default page's content streams compressed on worker threads while the text flows on. The writer
// hands over its output a chunk at a time, uncompressed, with where each page's stream data and the
// value of its /Length object lie in it; the chunks come back in order, each stream compressed and its
// length written, and the positions the writer took in the uncompressed output are moved to the
// file's. The bytes are those of compressing each stream in place.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/outputbuffer.h"

namespace brevund {

class StreamPipeline {
public:
    // A page's stream in a chunk: its data, and the digits of its length, in its length object or in
    // its dictionary before the data.
    struct Stream {
        std::size_t datastart = 0;
        std::size_t dataend = 0;
        std::size_t lengthstart = 0;
        std::size_t lengthend = 0;
    };
    using Write = std::function<void(OutputBuffer&)>;

    // level: libdeflate's; workers: the threads that compress, at least one.
    StreamPipeline(int level, unsigned workers);
    ~StreamPipeline();  // stops the workers; what is not written yet is dropped
    StreamPipeline(const StreamPipeline&) = delete;
    StreamPipeline& operator=(const StreamPipeline&) = delete;

    // Takes the bytes of buffer, which start at rawstart in the uncompressed output and hold streams
    // (in order); buffer is left empty, with memory to reuse.
    void submit(OutputBuffer& buffer, std::int64_t rawstart, std::vector<Stream> streams);
    // Hands the finished chunks to write, in order, while more than inflight chunks are not yet written
    // compressing one that no worker has taken, or waiting for the oldest; 0 writes them all. Throws
    // what compressing one threw.
    void writeReady(const Write& write, std::size_t inflight);
    // Where a position taken in the uncompressed output lies in the file, once every chunk before it
    // is written.
    std::int64_t filePosition(std::int64_t raw) const;

private:
    struct Chunk {
        OutputBuffer raw;
        OutputBuffer done;
        std::int64_t rawstart = 0;
        std::vector<Stream> streams;
        std::vector<std::pair<std::int64_t, std::int64_t>> shrinks;  // raw position, bytes fewer from there on
        std::exception_ptr failure;
        bool taken = false;
        bool finished = false;
    };
    void work(int level);
    // The first chunk no thread has taken, now taken; null where there is none. mutex_ is held.
    Chunk* takeChunk();
    // Compresses chunk, or keeps what it threw, and says it is finished.
    void finish(Chunk& chunk, class FlateCompressor& compressor);
    static void compress(Chunk& chunk, class FlateCompressor& compressor);

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::unique_ptr<Chunk>> chunks_;  // in the output's order, not yet written
    std::vector<std::unique_ptr<Chunk>> spare_;  // written, their memory kept
    bool stopping_ = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> shifts_;  // raw position, bytes fewer from there on in all
    std::vector<std::thread> workers_;
    int level_;
    std::unique_ptr<class FlateCompressor> stealer_;  // the writing thread's, for chunks it compresses itself
};

}  // namespace brevund
