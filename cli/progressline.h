// The error stream of txt2pdf, shared by parallel conversions: on a terminal, a progress line that
// appears once the conversions have run for about a second (bytes read, percent, speed), and whole
// messages, one at a time, that the progress line steps aside for.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brevund {

class ProgressLine {
public:
    // shown: false for --quiet and when stderr is no terminal. total: the bytes of every input, 0 when
    // unknown (standard input). conversions: how many there are, each with a count of its own.
    ProgressLine(bool shown, std::uint64_t total, std::size_t conversions);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The count that one conversion adds its input to as it reads it; nullptr when nothing is shown.
    // Each has its own, written by one thread only, so that counting costs no locked instruction.
    std::atomic<std::uint64_t>* counter(std::size_t conversion)
    {
        return shown_ ? &counts_[conversion].bytes : nullptr;
    }

    // Holds the error stream, with the progress line wiped, for as long as the lock lives.
    std::unique_lock<std::mutex> pause();

    // Wipes the line for good; later messages go straight to stderr.
    void stop();

private:
    void run();
    void draw();
    void wipe();

    const bool shown_;
    const std::uint64_t total_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    struct alignas(64) Count {  // a cache line each, so that parallel conversions do not share one
        std::atomic<std::uint64_t> bytes{0};
    };
    std::vector<Count> counts_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::size_t drawnWidth_ = 0;  // columns of the line on the terminal now
    std::thread thread_;
};

// "512 B", "12.3 kB", "45.6 MB", "1.2 GB": decimal units, as file managers show sizes.
std::string byteCount(double bytes);

}  // namespace brevund
