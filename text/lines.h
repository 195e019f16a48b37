// The lines of a text file as Linux writes it: decoded to UTF-8, ending at LF, CR LF or CR.
#pragma once

#include <string>
#include <string_view>

#include "text/decoder.h"

namespace brevund {

// Lines as they stand in the file, without their line ends; a byte-order mark at the start is skipped.
// A line end at the very end of the file starts no further line, so an empty file has no lines.
class RawLines {
public:
    RawLines(FileSystem& files, const std::string& path, const std::string& encoding,
             std::uint64_t limit = UINT64_MAX)
        : decoder_(files, path, encoding, limit)
    {
    }
    // Replaces line with the next line; false when there is none. Throws what TextDecoder throws.
    bool next(std::string& line);

private:
    bool refill();

    TextDecoder decoder_;
    std::string text_;  // decoded text not yet handed out, from at_
    std::string piece_;
    std::size_t at_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

// The reading's treatment of one line: composed (NFC) unless compose is false, tabs expanded to the next multiple of
// tabSize columns (a wide East Asian character takes two), spaces at its end trimmed. Indentation stays.
void prepareLine(std::string& line, int tabSize, bool compose = true);

// Composes decomposed characters (NFC) where the line needs it; true when that changed it.
bool composeLine(std::string& line);

// True for characters that take two columns of a terminal: CJK ideographs, kana, Hangul, full-width forms.
bool isWide(char32_t c);

// RawLines, each prepared for the page; compose may be false for a text known to be composed.
class TextLines {
public:
    TextLines(FileSystem& files, const std::string& path, const std::string& encoding, int tabSize,
              bool compose = true)
        : raw_(files, path, encoding), tabSize_(tabSize), compose_(compose)
    {
    }
    bool next(std::string& line)
    {
        if (!raw_.next(line))
            return false;
        prepareLine(line, tabSize_, compose_);
        return true;
    }

private:
    RawLines raw_;
    int tabSize_;
    bool compose_;
};

}  // namespace brevund
