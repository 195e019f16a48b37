#include "pdf/inputlines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "simd/maskedlines.h"

namespace brevund {

namespace {

char* allocate(char* bytes, std::size_t size)
{
    auto* grown = static_cast<char*>(std::realloc(bytes, size));
    if (grown == nullptr)
        throw std::bad_alloc();
    return grown;
}

// Line ends found by scanning each line on its own, with the same calls as MaskedLines: where listing
// the ends of 64 bytes at a time takes more work than it saves.
class ScannedLines {
public:
    static constexpr bool findsHighBytes = true;

    ScannedLines(LineScanner scan, std::string_view block) : scan_(scan), block_(block) {}

    std::size_t next(LineTraits& traits)
    {
        const std::size_t end = from_ + scan_(std::string_view(block_.data() + from_, block_.size() - from_), traits);
        from_ = std::min(end + 1, block_.size());
        return end;
    }

private:
    LineScanner scan_;
    std::string_view block_;
    std::size_t from_ = 0;
};

using TakenLines = InputLines::TakenLines;

// The lines of block from begin on that end inside it, up to count of them, into lines, their ends from
// ends, which goes on from begin.
template <typename LineEnds>
TakenLines takeLines(LineEnds&& ends, std::string_view block, std::size_t begin, bool droplf, OrdinaryLine* lines,
                     std::size_t count)
{
    TakenLines taken{};
    while (taken.given < count) {
        if (droplf && begin < block.size()) {
            droplf = false;
            if (block[begin] == '\n')
                ++begin;
        }
        LineTraits traits;
        const std::size_t cr = ends.next(traits);
        const std::string_view text = block.substr(begin, cr - begin);
        if (cr == block.size()) {
            // nextline goes on from what this scan found: all the block holds.
            taken.scanned = cr - begin;
            taken.partial = traits;
            if constexpr (!std::remove_reference_t<LineEnds>::findsHighBytes)
                taken.partial.highbytes = !isAscii(text);
            break;
        }
        // Field by field: a whole struct built first and copied would be read back wider than it was
        // written, which stalls the copy until the stores are done.
        OrdinaryLine& given = lines[taken.given++];
        given.text = text;
        given.escapes = traits.escapes;
        given.formfeed = traits.formfeed;
        begin = cr + 1;
        droplf = true;
    }
    taken.begin = begin;
    taken.droplf = droplf;
    return taken;
}

}  // namespace

void InputLines::Free::operator()(char* bytes) const { std::free(bytes); }

InputLines::InputLines(std::unique_ptr<InputFile> file, CodePage codepage, std::size_t blocksize, Isa isa, LineWalk walk)
    : file_(std::move(file)), codepage_(codepage), buffer_(allocate(nullptr, blocksize)), capacity_(blocksize), blocksize_(blocksize),
      kernels_(kernelsOf(isa)), masked_(walksMasked(kernels_, walk)),
      longline_(*file_, blocksize)
{
}

std::size_t InputLines::RereadLine::read(std::uint64_t offset, char* buffer, std::size_t size)
{
    if (offset >= this->size())
        return 0;
    return file_.readAt(start + offset, buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, this->size() - offset)));
}

bool InputLines::nextline(std::string_view& line, LineTraits& traits)
{
    const LineScanner scan = kernels_.scanToCr;
    holdinglong_ = false;
    for (;;) {
        if (droplf_ && begin_ < end_) {
            droplf_ = false;
            if (buffer_.get()[begin_] == '\n')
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
        if (end_ - begin_ == capacity_ && file_->canReadAt()) {
            passlongline();
            line = std::string_view();
            traits = longline_.traits();
            traits.held = false;
            return true;
        }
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

// Every line that ends in the block, ordinary or not: the flow tells them apart.
std::size_t InputLines::ordinarylines(OrdinaryLine* lines, std::size_t count, std::size_t /*widest*/)
{
    if (scanned_ != 0)
        return 0;  // a line begun in an earlier block: nextline goes on with it
    holdinglong_ = false;
    if (!masked_) {
        const std::string_view block(buffer_.get() + begin_, end_ - begin_);
        return take(takeLines(ScannedLines(kernels_.scanToCr, block), block, 0, droplf_, lines, count), begin_);
    }
    if (!walk_ || walknext_ != begin_) {
        walk_.emplace(kernels_.listCrLines, std::string_view(buffer_.get() + begin_, end_ - begin_));
        walkfrom_ = begin_;
    }
    const std::string_view block(buffer_.get() + walkfrom_, end_ - walkfrom_);
    const std::size_t given = take(takeLines(*walk_, block, begin_ - walkfrom_, droplf_, lines, count), walkfrom_);
    walknext_ = begin_;
    return given;
}

// Moves past the lines taken, of a block that starts at from in the buffer.
std::size_t InputLines::take(const TakenLines& taken, std::size_t from)
{
    begin_ = from + taken.begin;
    droplf_ = taken.droplf;
    scanned_ = taken.scanned;
    partial_ = taken.partial;
    return taken.given;
}

bool InputLines::readmore()
{
    if (eof_)
        return false;
    walk_.reset();
    // The unfinished line moves to the front once; a line longer than the buffer doubles it.
    const std::size_t kept = end_ - begin_;
    if (kept == capacity_) {
        buffer_.reset(allocate(buffer_.release(), capacity_ * 2));
        capacity_ *= 2;
    } else if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    }
    begin_ = 0;
    end_ = kept;
    // A block at a time, so that the scan finds the bytes still in the cache.
    const std::size_t got = file_->read(buffer_.get() + end_, std::min(capacity_ - end_, blocksize_));
    end_ += got;
    offset_ += got;
    eof_ = got == 0;
    return !eof_;
}

void InputLines::passlongline()
{
    walk_.reset();
    longline_.restart();
    longline_.start = offset_ - (end_ - begin_);
    longline_.add(std::string_view(buffer_.get() + begin_, end_ - begin_), partial_);
    partial_ = LineTraits{};
    scanned_ = 0;
    holdinglong_ = true;
    for (;;) {
        const std::size_t got = file_->read(buffer_.get(), blocksize_);
        offset_ += got;
        begin_ = 0;
        end_ = got;
        if (got == 0) {
            eof_ = true;
            return;
        }
        LineTraits parttraits;
        const std::size_t cr = kernels_.scanStretchToCr(std::string_view(buffer_.get(), got), parttraits);
        longline_.add(std::string_view(buffer_.get(), cr), parttraits);
        if (cr < got) {
            begin_ = cr + 1;
            droplf_ = true;
            return;
        }
    }
}

}  // namespace brevund
