// The stages of the PDF writer. Each works on one DocState and writes only through writeline.
//
// writeprolog, beginpage, endpage, writetext and endpdf report every error raised within them
// through the message boxes, mark the conversion as failed and return normally, keeping what they
// wrote. initlayout and writeheader let their errors through to the conversion request.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/docstate.h"
#include "platform/platform.h"

namespace brevund {

class PdfWriter {
public:
    PdfWriter(DocState& state, const Platform& platform) : state_(state), platform_(platform) {}

    // Page metrics, font, counters and an empty output buffer. Throws on a size of 0, on results
    // that do not fit 32 bits, and on a page too narrow for two characters a line.
    void initlayout(const std::string& FontName, std::int16_t FontSize, std::int16_t Rotation,
                    float pwidth, float pheight);

    // Buffers line and its carriage return; appends the buffer to outfile once it holds more than
    // 32000 characters, and at the final line. A failed write-out is remembered, never thrown.
    void writeline(std::string_view line, bool final = false);

    void writeheader();
    void writeprolog();
    // The document information dictionary, the first object of every file.
    void writeinfo();

    // Writes the Page object and the head of its content stream; returns the stream start,
    // or nothing when it failed.
    std::optional<std::int64_t> beginpage();
    void endpage(std::int64_t streamstart);
    // The page number at the foot, then endpage. Throws when the page's beginpage had failed.
    void closepage(std::optional<std::int64_t> streamstart);

    void writetext();
    void endpdf();

private:
    bool bufferPassesLimit();
    void flush();  // writes out whatever is buffered, whatever its size
    void report(const std::exception& error);
    std::string propertyString(const std::string& text) const;
    void writepieces(const std::string& escaped);
    std::size_t pieceEnd(std::string_view line, std::size_t cursor);
    void writeshown(std::string_view piece);
    void newpage();

    DocState& state_;
    const Platform& platform_;
    std::optional<std::int64_t> pagestart_;  // stream start of the open page, while the text flows
    std::string shownline_;                  // reused for every shown-text line
    std::vector<std::size_t> bounds_;        // reused by the wrapping
    std::vector<char> escapes_;
};

// Characters a line holds for a font, size and page width in points; the same rounding as initlayout.
std::int64_t charactersPerLine(const std::string& FontName, std::int16_t FontSize, std::int64_t pagewidth);

}  // namespace brevund
