// The lines of a text file as Linux writes it, ending at LF, CR LF or CR: views into one buffer, each
// with what a single scan of its bytes found.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/decoder.h"
#include "text/lineendscan.h"

namespace brevund {

// Lines as they stand in the file, without their line ends; a byte-order mark at the start is skipped.
// A line end at the very end of the file starts no further line, so an empty file has no lines.
// UTF-8 is read as it is and checked in the lines that have bytes above 127 (ASCII needs no check);
// any other encoding is decoded to UTF-8 first.
class RawLines {
public:
    static constexpr std::size_t blockSize = 256 * 1024;

    // Throws what TextDecoder's constructor throws.
    RawLines(FileSystem& files, const std::string& path, const std::string& encoding);

    // Sets line to the next line, valid until the next call, and findings to what it holds; false when
    // there is none. Throws DecodeError at bytes that are not valid (at their offset in the file), and
    // what TextDecoder throws.
    bool next(std::string_view& line, LineFindings& findings);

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
    bool readMore();  // false at the end of the text
    void skipByteOrderMark();
    void check(std::string_view line, std::size_t start, bool last) const;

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
};

}  // namespace brevund
