#include "pdf/inputlines.h"

#include <cstring>

namespace brevund {

InputLines::InputLines(std::unique_ptr<InputFile> file, CodePage codepage, std::size_t blocksize)
    : file_(std::move(file)), codepage_(codepage), buffer_(new char[blocksize]), capacity_(blocksize)
{
}

bool InputLines::nextline(std::string_view& line, LineTraits& traits)
{
    const LineScanner scan = lineScanner();
    for (;;) {
        if (droplf_ && begin_ < end_) {
            droplf_ = false;
            if (buffer_[begin_] == '\n')
                ++begin_;
        }
        const std::string_view unscanned(buffer_.get() + begin_ + scanned_, end_ - begin_ - scanned_);
        const std::size_t cr = scan(unscanned, partial_);
        if (cr < unscanned.size()) {
            line = std::string_view(buffer_.get() + begin_, scanned_ + cr);
            begin_ += scanned_ + cr + 1;
            droplf_ = true;
            break;
        }
        scanned_ += unscanned.size();
        if (!readmore()) {
            if (begin_ == end_)
                return false;
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);  // the last line has no line end
            begin_ = end_;
            break;
        }
    }
    traits = partial_;
    partial_ = LineTraits{};
    scanned_ = 0;
    return true;
}

bool InputLines::readmore()
{
    if (eof_)
        return false;
    // The unfinished line moves to the front once; a line longer than the buffer doubles it.
    const std::size_t kept = end_ - begin_;
    if (kept == capacity_) {
        capacity_ *= 2;
        std::unique_ptr<char[]> larger(new char[capacity_]);
        std::memcpy(larger.get(), buffer_.get() + begin_, kept);
        buffer_ = std::move(larger);
    } else if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    }
    begin_ = 0;
    end_ = kept;
    const std::size_t got = file_->read(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    eof_ = got == 0;
    return !eof_;
}

}  // namespace brevund
