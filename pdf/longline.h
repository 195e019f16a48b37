// A line longer than the reader holds at once. A first pass over it finds what the text flow must know
// before it writes the first piece; the text flow then reads its bytes again, a window at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdf/linescan.h"

namespace brevund {

class LongLine {
public:
    static constexpr std::uint64_t none = UINT64_MAX;

    explicit LongLine(std::size_t blocksize) : blocksize_(blocksize) {}
    virtual ~LongLine() = default;
    LongLine(const LongLine&) = delete;
    LongLine& operator=(const LongLine&) = delete;

    // Reads up to size bytes of the line from offset on into buffer; returns how many, 0 at the end of
    // the line or where the input now ends before it. Throws std::runtime_error on a read failure.
    virtual std::size_t read(std::uint64_t offset, char* buffer, std::size_t size) = 0;

    // Starts the first pass of a new line.
    void restart();
    // Adds the next bytes of the line (no carriage return among them) and their traits.
    void add(std::string_view part, const LineTraits& parttraits);

    std::size_t blocksize() const { return blocksize_; }  // the most bytes one read need ask for
    std::uint64_t size() const { return size_; }
    const LineTraits& traits() const { return traits_; }
    std::uint64_t firstnonspace() const { return firstnonspace_ == none ? size_ : firstnonspace_; }
    std::uint64_t endnonspace() const { return endnonspace_; }  // just after the last byte that is no space
    std::uint64_t lastformfeed() const { return lastformfeed_; }  // none when the line holds none
    std::size_t escapesbeforeformfeed() const { return escapesbeforeformfeed_; }

private:
    std::size_t blocksize_;
    std::uint64_t size_ = 0;
    LineTraits traits_;
    std::uint64_t firstnonspace_ = none;
    std::uint64_t endnonspace_ = 0;
    std::uint64_t lastformfeed_ = none;
    std::size_t escapesbeforeformfeed_ = 0;
};

}  // namespace brevund
