// The lines of a text file as Linux writes it, ending at LF, CR LF or CR: views into one buffer, each
// with what a single scan of its bytes found.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "simd/kernels.h"
#include "simd/maskedlines.h"
#include "text/decoder.h"
#include "text/linepart.h"

namespace brevund {

// Lines as they stand in the file, without their line ends; a byte-order mark at the start is skipped.
// A line end at the very end of the file starts no further line, so an empty file has no lines.
// UTF-8 is read as it is and checked in the lines that have bytes above 127 (ASCII needs no check);
// any other encoding is decoded to UTF-8 first.
class RawLines {
public:
    static constexpr std::size_t blockSize = 256 * 1024;
    // Bytes after the end of every line that may be read, though they are not the line's, by a scan
    // thirty-two bytes at a time.
    static constexpr std::size_t slack = 32;

    // Throws what TextDecoder's constructor throws, and std::invalid_argument for an ISA this processor
    // lacks. isa and walk: the kernels that find the lines and how a batch walks them, the program's and
    // the walk their table names unless a test holds others side by side.
    RawLines(FileSystem& files, const std::string& path, const std::string& encoding, Isa isa = programIsa(),
             LineWalk walk = LineWalk::Fastest);

    // Sets line to the next line, valid until the next call, and findings to what it holds; false when
    // there is none. Throws DecodeError at bytes that are not valid (at their offset in the file), and
    // what TextDecoder throws.
    bool next(std::string_view& line, LineFindings& findings);

    // A line longer than part bytes comes in parts, each ending where partEnd allows and with
    // findings.traits.continues set but the last; the default is defaultLinePart.
    void holdAtMost(std::size_t part) { partSize_ = part; }

    // The same, but a line of UTF-8 read as it is goes unchecked: its reader checks it in a way of
    // its own, or through check before it takes the line for UTF-8.
    bool nextUnchecked(std::string_view& line, LineFindings& findings);

    // A batch: the lines that end inside the bytes read so far, from where nextUnchecked would go on,
    // one after another and unchecked as nextUnchecked gives them, without moving past them:
    // takeBatched does that. Where the batch stops, nextUnchecked reads on from the first line not
    // taken. startBatch begins one; the lines of the one before are not valid after it.
    void startBatch();
    // The batch's next line and what it holds; false where no further line ends in the bytes read.
    bool nextBatched(std::string_view& line, BatchFindings& findings) { return (this->*nextBatched_)(line, findings); }
    // Moves past line, the latest that nextBatched gave.
    void takeBatched(std::string_view line)
    {
        begin_ = static_cast<std::size_t>(line.data() + line.size() - buffer_.data()) + 1;
        dropLf_ = buffer_[begin_ - 1] == '\r';
        last_ = false;
    }

    // Moves past the lines of a batch taken some other way: the next line starts at position, in the
    // bytes read, or after the LF there where lfDropped (the line before ended at a CR last among them).
    void takeBatchedTo(std::uint64_t position, bool lfDropped)
    {
        begin_ = static_cast<std::size_t>(position - offset_);
        dropLf_ = lfDropped;
        last_ = false;
    }

    // The bytes read from the start of line, the latest that next, nextUnchecked or nextBatched gave, to the end
    // of those read so far, followed by slack bytes that may be read; valid until the next call.
    std::string_view buffered(std::string_view line) const
    {
        return {line.data(), static_cast<std::size_t>(buffer_.data() + end_ - line.data())};
    }

    // Where line, the latest that next, nextUnchecked or nextBatched gave, starts in the text (after decoding, for
    // an encoding other than UTF-8).
    std::uint64_t position(std::string_view line) const
    {
        return offset_ + static_cast<std::uint64_t>(line.data() - buffer_.data());
    }

    // Throws DecodeError where line, the latest that next or nextUnchecked gave, is not valid UTF-8 (at
    // their offset in the file). Decoded text is valid already.
    void check(std::string_view line) const;

    // The next line as a copy.
    bool next(std::string& line)
    {
        std::string_view view;
        LineFindings findings;
        if (!next(view, findings))
            return false;
        line.assign(view);
        return true;
    }

private:
    // The bytes read and not yet scanned for the current line, once the LF of a CR LF that ended the
    // line before is passed.
    std::string_view unscannedBytes()
    {
        if (dropLf_ && begin_ < end_) {
            dropLf_ = false;
            if (buffer_[begin_] == '\n')
                ++begin_;
        }
        return std::string_view(buffer_.data() + begin_ + scanned_, end_ - begin_ - scanned_);
    }

    // The line ends of a batch found a line at a time, with the same call as MaskedLinesOf's.
    class ScannedLineEnds {
    public:
        ScannedLineEnds(LineEndScanner scan, std::string_view block) : scan_(scan), block_(block) {}
        // The next LF or CR, or the block's size where the line holds a tab or form feed, which stops the batch.
        std::size_t next(BatchFindings& findings);

    private:
        LineEndScanner scan_;
        std::string_view block_;
        std::size_t from_ = 0;
    };
    using NextBatched = bool (RawLines::*)(std::string_view& line, BatchFindings& findings);
    template <typename LineEnds>
    bool nextBatchedFrom(LineEnds& ends, std::string_view& line, BatchFindings& findings);
    bool nextScanned(std::string_view& line, BatchFindings& findings);
    bool nextMasked(std::string_view& line, BatchFindings& findings);

    bool readMore();  // false at the end of the text
    bool takePart(std::string_view& line, LineFindings& findings);
    void skipByteOrderMark();

    std::optional<TextDecoder> decoder_;  // for any encoding but UTF-8
    std::unique_ptr<InputFile> file_;     // UTF-8, read as it is
    std::string piece_;                   // the decoder's latest output
    std::vector<char> buffer_;
    std::uint64_t offset_ = 0;   // where buffer_[0] lies in the file, for UTF-8 read as it is
    std::size_t begin_ = 0;      // the first byte of the next line
    std::size_t scanned_ = 0;    // bytes of that line scanned already, their findings in partial_
    std::size_t end_ = 0;        // the end of the bytes read
    LineFindings partial_;
    bool started_ = false;       // the byte-order mark is behind us
    bool ended_ = false;
    bool dropLf_ = false;        // the last line ended with a CR: an LF right after it belongs to that line end
    bool last_ = false;          // the latest line has no line end: the text ends with it
    bool inParts_ = false;       // the latest line was a part of one that goes on
    std::size_t partSize_ = defaultLinePart;

    const Kernels& kernels_;
    // The batch: its bytes and where its next line starts in them.
    NextBatched nextBatched_;
    std::string_view batch_;
    std::size_t batchFrom_ = 0;
    std::optional<ScannedLineEnds> scannedEnds_;
    std::optional<MaskedLinesOf<LineEndLines>> maskedEnds_;
};

}  // namespace brevund
