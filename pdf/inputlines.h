// The lines of an input file as they are: a line ends at CR LF or at a CR alone, a lone LF is part of
// the line, and a line end at the very end does not start a further line.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "pdf/linesource.h"
#include "platform/filesystem.h"
#include "simd/kernels.h"
#include "simd/maskedlines.h"

namespace brevund {

class InputLines : public LineSource {
public:
    static constexpr std::size_t defaultBlockSize = 256 * 1024;

    // isa and walk: the program's kernels and the walk their table names, unless a test holds others
    // side by side. Throws std::invalid_argument for an ISA this processor lacks.
    InputLines(std::unique_ptr<InputFile> file, CodePage codepage, std::size_t blocksize = defaultBlockSize,
               Isa isa = programIsa(), LineWalk walk = LineWalk::Fastest);
    bool nextline(std::string_view& line, LineTraits& traits) override;
    std::size_t ordinarylines(OrdinaryLine* lines, std::size_t count, std::size_t widest) override;
    LongLine* longline() override { return holdinglong_ ? &longline_ : nullptr; }
    CodePage codepage() const override { return codepage_; }

    // What one walk of ordinarylines took from its block, and where it stopped.
    struct TakenLines {
        std::size_t given;     // lines put out
        std::size_t begin;     // where the next line begins
        bool droplf;           // a LF there belongs to the line end before it
        std::size_t scanned;   // bytes of the next line scanned already, their traits in partial
        LineTraits partial;
    };

private:
    // A line that outgrew the buffer, in a file that can be read again: read from its start on.
    class RereadLine : public LongLine {
    public:
        RereadLine(InputFile& file, std::size_t blocksize) : LongLine(blocksize), file_(file) {}
        std::size_t read(std::uint64_t offset, char* buffer, std::size_t size) override;
        std::uint64_t start = 0;  // where the line begins in the file

    private:
        InputFile& file_;
    };

    bool readmore();  // false at the end of the file
    std::size_t take(const TakenLines& taken, std::size_t from);
    // The first pass over a line that fills the buffer: reads on to its end with the one buffer.
    void passlongline();

    std::unique_ptr<InputFile> file_;
    CodePage codepage_;
    struct Free {
        void operator()(char* bytes) const;
    };
    // From malloc: a long line of a file that cannot be read again grows it by realloc, which moves no bytes.
    std::unique_ptr<char, Free> buffer_;
    std::size_t capacity_;
    std::size_t blocksize_;  // the most bytes one read asks for
    const Kernels& kernels_;
    bool masked_;  // the walk of ordinarylines lists line ends, rather than scanning each line
    // The masked walk goes on from one call of ordinarylines to the next through the bytes read, so
    // that its stretches stay long: it walks the buffer from walkfrom_, and its next line begins at
    // walknext_. Reading into the buffer ends it.
    std::optional<MaskedLines> walk_;
    std::size_t walkfrom_ = 0;
    std::size_t walknext_ = 0;
    std::size_t begin_ = 0;    // the first byte of the next line
    std::size_t scanned_ = 0;  // bytes of that line scanned already, their traits in partial_
    std::size_t end_ = 0;      // the end of the bytes read
    LineTraits partial_;
    bool eof_ = false;
    bool droplf_ = false;      // the last line ended with a CR at the end of the buffer: a LF may follow
    std::uint64_t offset_ = 0;  // the bytes read from the file
    RereadLine longline_;
    bool holdinglong_ = false;  // the line given last is longline_
};

}  // namespace brevund
