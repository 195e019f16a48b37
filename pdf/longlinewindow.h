// The escaped and trimmed text of a long line, read again from the input a window at a time, so that
// the wrapping holds a bounded part of it. The bytes read again are checked against the first pass:
// a file that changed in between ends the line with an error, never with pieces cut on stale facts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>
#include <string_view>

#include "pdf/linescan.h"
#include "pdf/longline.h"

namespace brevund {

class LongLineWindow {
public:
    // Memory that is never cleared and only ever grows: what a line does not fill stays untouched.
    class Room {
    public:
        char* atLeast(std::size_t size);  // keeps the bytes only while it does not grow

    private:
        std::unique_ptr<char[]> bytes_;
        std::size_t size_ = 0;
    };
    // The memory of a window, kept from one long line to the next so that its pages are touched once.
    struct Buffers {
        Room window;
        Room raw;  // the bytes read before their escaping
    };

    // The text is the line's bytes first to last, escaped; each view holds at least lookahead bytes
    // where the text has them. name: the input, for errors.
    LongLineWindow(LongLine& line, std::uint64_t first, std::uint64_t last, std::size_t lookahead, std::string name,
                   Buffers& buffers);

    // The text from cursor on, at least lookahead bytes of it or all up to its end. The cursor counts
    // escaped bytes from the start of the text and never moves back. Throws std::runtime_error when
    // the input cannot be read or no longer holds the line of the first pass.
    std::string_view from(std::uint64_t cursor);

private:
    void readmore(std::uint64_t cursor);
    void check(std::string_view part, std::uint64_t offset);  // the part of the line read again at offset
    [[noreturn]] void changed() const;

    LongLine& line_;
    std::uint64_t next_;  // the next byte of the line to read
    std::uint64_t last_;
    std::size_t lookahead_;
    std::string name_;
    bool escaped_;
    LineScanner scan_;
    char* window_;
    char* raw_ = nullptr;
    std::uint64_t base_ = 0;  // the cursor of window_[0]
    std::size_t fill_ = 0;
    std::size_t escapesread_ = 0;
    std::uint64_t lastformfeedread_ = LongLine::none;
};

}  // namespace brevund
