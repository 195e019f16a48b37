#include "text/rawlines.h"

#include <algorithm>
#include <cstring>

#include "text/utf8check.h"

namespace brevund {

RawLines::RawLines(FileSystem& files, const std::string& path, const std::string& encoding, Isa isa, LineWalk walk)
    : buffer_(blockSize + slack), kernels_(kernelsOf(isa))
{
    nextBatched_ = walksMasked(kernels_, walk) ? &RawLines::nextMasked : &RawLines::nextScanned;
    if (namesUtf8(encoding))
        file_ = files.openForReading(path);
    else
        decoder_.emplace(files, path, encoding);
}

bool RawLines::readMore()
{
    if (ended_)
        return false;
    // The unfinished line moves to the front; a line longer than the buffer doubles it.
    const std::size_t kept = end_ - begin_;
    if (begin_ > 0)
        std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    offset_ += begin_;
    begin_ = 0;
    end_ = kept;
    if (decoder_) {
        ended_ = !decoder_->read(piece_);
        if (end_ + piece_.size() + slack > buffer_.size())
            buffer_.resize(std::max(buffer_.size() * 2, end_ + piece_.size() + slack));
        std::memcpy(buffer_.data() + end_, piece_.data(), piece_.size());
        end_ += piece_.size();
    } else {
        if (end_ + slack == buffer_.size())
            buffer_.resize(buffer_.size() * 2);
        // A block at a time, so that the scan finds the bytes still in the cache.
        const std::size_t got = file_->read(buffer_.data() + end_, std::min(buffer_.size() - slack - end_, blockSize));
        ended_ = got == 0;
        end_ += got;
    }
    return !ended_;
}

void RawLines::skipByteOrderMark()
{
    started_ = true;
    while (end_ - begin_ < 3 && readMore()) {
    }
    if (std::string_view(buffer_.data() + begin_, end_ - begin_).starts_with("\xEF\xBB\xBF"))
        begin_ += 3;
}

bool RawLines::next(std::string_view& line, LineFindings& findings)
{
    if (!nextUnchecked(line, findings))
        return false;
    if (findings.traits.highbytes)
        check(line);
    return true;
}

bool RawLines::nextUnchecked(std::string_view& line, LineFindings& findings)
{
    if (!started_)
        skipByteOrderMark();
    last_ = false;
    for (;;) {
        const std::string_view unscanned = unscannedBytes();
        const std::size_t found = kernels_.scanToLineEnd(unscanned, partial_);
        if (found < unscanned.size()) {
            const std::size_t length = scanned_ + found;
            if (length > partSize_) {
                const std::size_t before = scanned_;
                scanned_ = length;
                if (takePart(line, findings))
                    return true;
                scanned_ = before;
            }
            line = std::string_view(buffer_.data() + begin_, length);
            dropLf_ = buffer_[begin_ + length] == '\r';
            begin_ += length + 1;
            inParts_ = false;
            break;
        }
        scanned_ += unscanned.size();
        if (scanned_ >= partSize_ && takePart(line, findings))
            return true;
        if (!readMore()) {
            if (begin_ == end_)
                return false;
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            last_ = true;
            inParts_ = false;
            break;
        }
    }
    findings = partial_;
    partial_ = LineFindings{};
    scanned_ = 0;
    return true;
}

// The scanned bytes of the current line up to where a part may end, once there are enough of them.
// The bytes after the part are scanned again as the start of the next.
bool RawLines::takePart(std::string_view& line, LineFindings& findings)
{
    const std::string_view scanned(buffer_.data() + begin_, scanned_);
    // Where no part may end, the line is held on, up to a few parts before it is cut anyway.
    std::size_t end = partEnd(scanned.substr(0, partSize_));
    if (end == 0)
        end = partEnd(scanned, scanned_ >= 4 * partSize_);
    if (end == 0)
        return false;
    line = scanned.substr(0, end);
    findings = LineFindings{};
    kernels_.scanToLineEnd(line, findings);
    findings.traits.continues = true;
    begin_ += end;
    scanned_ = 0;
    partial_ = LineFindings{};
    inParts_ = true;
    return true;
}

void RawLines::startBatch()
{
    // scanned_ is 0 between calls: nextUnchecked leaves no line begun. The rest of a line that came in
    // parts comes through nextUnchecked.
    batch_ = started_ && !inParts_ ? unscannedBytes() : std::string_view();
    batchFrom_ = 0;
    if (nextBatched_ == &RawLines::nextMasked)  // else nextScanned
        maskedEnds_.emplace(kernels_.listLineEnds, batch_);
    else
        scannedEnds_.emplace(kernels_.scanToLineEnd, batch_);
}

std::size_t RawLines::ScannedLineEnds::next(BatchFindings& findings)
{
    LineFindings found;
    const std::size_t end = from_ + scan_(block_.substr(from_), found);
    from_ = std::min(end + 1, block_.size());
    findings.escapes += found.traits.escapes;
    findings.trailing += found.trailing;
    findings.highbytes |= found.traits.highbytes;
    return found.tabs || found.traits.formfeed ? block_.size() : end;
}

template <typename LineEnds>
[[gnu::always_inline]] inline bool RawLines::nextBatchedFrom(LineEnds& ends, std::string_view& line, BatchFindings& findings)
{
    findings = BatchFindings{};
    std::size_t end = ends.next(findings);
    if (end + 1 == batchFrom_)
        end = ends.next(findings);  // the LF of a CR LF, where the masks did not hold the CR (nothing comes between)
    if (end == batch_.size() || stopsBatch(batch_[end]))
        return false;
    line = batch_.substr(batchFrom_, end - batchFrom_);
    batchFrom_ = end + 1;
    if (batch_[end] == '\r' && batchFrom_ < batch_.size() && batch_[batchFrom_] == '\n')
        ++batchFrom_;
    return true;
}

bool RawLines::nextScanned(std::string_view& line, BatchFindings& findings)
{
    return nextBatchedFrom(*scannedEnds_, line, findings);
}

bool RawLines::nextMasked(std::string_view& line, BatchFindings& findings)
{
    return nextBatchedFrom(*maskedEnds_, line, findings);
}

void RawLines::check(std::string_view line) const
{
    if (decoder_)
        return;
    const Utf8Check check = kernels_.checkUtf8(line);
    if (check.stop == Utf8Check::Stop::End)
        return;
    // A character cut off by a line end is invalid; one cut off by the end of the file is unfinished.
    const auto start = static_cast<std::uint64_t>(line.data() - buffer_.data());
    throw DecodeError(offset_ + start + check.valid,
                      check.stop == Utf8Check::Stop::CutOff && last_ ? endsInsideCharacter : notValidText);
}

}  // namespace brevund
