#include "pdf/inputlines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pdf/bytescan.h"
#include "pdf/maskedlines.h"

namespace brevund {

namespace {

char* allocate(char* bytes, std::size_t size)
{
    auto* grown = static_cast<char*>(std::realloc(bytes, size));
    if (grown == nullptr)
        throw std::bad_alloc();
    return grown;
}

// Line ends found by scanning each line on its own, with the same calls as MaskedLines: where the
// masks of 64 bytes take more work than they save (everywhere but with AVX-512, where each kind of
// byte is one compare of 64).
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

// The lines at the front of block that end inside it, up to count of them, into lines, their ends from ends.
template <typename LineEnds>
[[gnu::always_inline]] inline InputLines::TakenLines takeLines(LineEnds& ends, std::string_view block, bool droplf,
                                                               OrdinaryLine* lines, std::size_t count)
{
    InputLines::TakenLines taken{};
    std::size_t begin = 0;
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
            if constexpr (!LineEnds::findsHighBytes)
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

InputLines::TakenLines takeScannedLines(const InputLines::Scans& scans, std::string_view block, bool droplf,
                                        OrdinaryLine* lines, std::size_t count)
{
    ScannedLines ends(scans.scan, block);
    return takeLines(ends, block, droplf, lines, count);
}

// The masked walk with the processor's bit count (every processor with AVX-512 has one) and with the
// library's (the portable masks, for the tests on other processors).
[[gnu::always_inline]] inline InputLines::TakenLines takeMaskedLinesInline(const InputLines::Scans& scans, std::string_view block,
                                                                           bool droplf, OrdinaryLine* lines,
                                                                           std::size_t count)
{
    MaskedLines ends(scans.masker, block);
    return takeLines(ends, block, droplf, lines, count);
}

InputLines::TakenLines takeMaskedLines(const InputLines::Scans& scans, std::string_view block, bool droplf,
                                       OrdinaryLine* lines, std::size_t count)
{
    return takeMaskedLinesInline(scans, block, droplf, lines, count);
}

#if defined(__x86_64__) || defined(_M_X64)
__attribute__((target("popcnt,bmi"))) InputLines::TakenLines takeMaskedLinesPopcnt(const InputLines::Scans& scans,
                                                                                    std::string_view block, bool droplf,
                                                                                    OrdinaryLine* lines, std::size_t count)
{
    return takeMaskedLinesInline(scans, block, droplf, lines, count);
}
#endif

InputLines::LineTaker lineTaker(ScanWidth width, LineWalk walk)
{
    if (chunkMasker(width) == nullptr || walk == LineWalk::Scanned
        || (walk == LineWalk::Fastest && width != ScanWidth::Avx512))
        return takeScannedLines;
#if defined(__x86_64__) || defined(_M_X64)
    if (width == ScanWidth::Avx512)
        return takeMaskedLinesPopcnt;
#endif
    return takeMaskedLines;
}

}  // namespace

void InputLines::Free::operator()(char* bytes) const { std::free(bytes); }

InputLines::InputLines(std::unique_ptr<InputFile> file, CodePage codepage, std::size_t blocksize, ScanWidth width,
                       LineWalk walk)
    : file_(std::move(file)), codepage_(codepage), buffer_(allocate(nullptr, blocksize)), capacity_(blocksize), blocksize_(blocksize),
      scans_{lineScanner(width), chunkMasker(width)}, take_(lineTaker(width, walk)), longline_(*file_, blocksize)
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
    const LineScanner scan = scans_.scan;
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
    const TakenLines taken = take_(scans_, std::string_view(buffer_.get() + begin_, end_ - begin_), droplf_, lines, count);
    begin_ += taken.begin;
    droplf_ = taken.droplf;
    scanned_ = taken.scanned;
    partial_ = taken.partial;
    return taken.given;
}

bool InputLines::readmore()
{
    if (eof_)
        return false;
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
        const std::size_t cr = stretchScanner()(std::string_view(buffer_.get(), got), parttraits);
        longline_.add(std::string_view(buffer_.get(), cr), parttraits);
        if (cr < got) {
            begin_ = cr + 1;
            droplf_ = true;
            return;
        }
    }
}

}  // namespace brevund
