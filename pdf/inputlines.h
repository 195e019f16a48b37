// The lines of an input file as they are: a line ends at CR LF or at a CR alone, a lone LF is part of
// the line, and a line end at the very end does not start a further line.
#pragma once

#include <cstddef>
#include <memory>

#include "pdf/linesource.h"
#include "platform/filesystem.h"

namespace brevund {

class InputLines : public LineSource {
public:
    static constexpr std::size_t defaultBlockSize = 256 * 1024;

    InputLines(std::unique_ptr<InputFile> file, CodePage codepage, std::size_t blocksize = defaultBlockSize);
    bool nextline(std::string_view& line, LineTraits& traits) override;
    CodePage codepage() const override { return codepage_; }

private:
    bool readmore();  // false at the end of the file

    std::unique_ptr<InputFile> file_;
    CodePage codepage_;
    struct Free {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char, Free> buffer_;  // from malloc: a long line grows it by realloc, which moves no bytes
    std::size_t capacity_;
    std::size_t blocksize_;  // the most bytes one read asks for
    LineScanner scan_;
    std::size_t begin_ = 0;    // the first byte of the next line
    std::size_t scanned_ = 0;  // bytes of that line scanned already, their traits in partial_
    std::size_t end_ = 0;      // the end of the bytes read
    LineTraits partial_;
    bool eof_ = false;
    bool droplf_ = false;      // the last line ended with a CR at the end of the buffer: a LF may follow
};

}  // namespace brevund
