// The conversion state that every stage of the PDF writer reads and updates in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/outputbuffer.h"

namespace brevund {

// A value scaled by 10,000: four exact decimal places, so 12 * 1.2 is exactly 14.4.
struct Fixed4 {
    std::int64_t scaled = 0;

    static constexpr Fixed4 fromWhole(std::int64_t whole) { return Fixed4{whole * 10000}; }
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Fixed4 a, Fixed4 b) { return a.scaled == b.scaled; }
};

// Tables numbered from 1 that grow as entries are set, so a document of any length can be numbered.
// Entries live in chunks of fixed size that never move: growing touches each page of memory once,
// where a doubling array would copy everything into fresh pages at every step. While every value
// fits 32 bits unsigned the entries take 4 bytes, half the fresh pages; the first value that does
// not (an offset past 4 GiB) turns the whole table to 8-byte entries.
class NumberedTable {
public:
    void set(std::int64_t number, std::int64_t value)
    {
        // Inline the common case: a narrow table, a value that fits it, an entry in a chunk that is
        // there. A number below 1 wraps to an index past every chunk.
        const std::uint64_t index = static_cast<std::uint64_t>(number) - 1;
        if (!wide_entries_ && static_cast<std::uint64_t>(value) <= narrowLargest && index < narrow_.size() * chunkEntries) {
            narrow_[index / chunkEntries][index % chunkEntries] = static_cast<std::uint32_t>(value);
            if (count_ <= index)
                count_ = index + 1;
            return;
        }
        setgrowing(number, value);
    }
    std::int64_t at(std::int64_t number) const  // throws std::out_of_range for an entry never set
    {
        const std::uint64_t index = static_cast<std::uint64_t>(number) - 1;
        if (index >= count_)
            outOfRange(number);
        if (wide_entries_)
            return wide_[index / chunkEntries][index % chunkEntries];
        return narrow_[index / chunkEntries][index % chunkEntries];
    }

private:
    static constexpr std::size_t chunkEntries = 4096;  // 16 KiB narrow, 32 KiB wide: small enough for the allocator's heap
    static constexpr std::uint64_t narrowLargest = 0xFFFF'FFFF;
    void setgrowing(std::int64_t number, std::int64_t value);  // set, with new chunks or wide entries
    [[noreturn]] static void outOfRange(std::int64_t number);
    void widen();
    // Entry n is in chunk (n - 1) / chunkEntries at (n - 1) % chunkEntries, of narrow_ until the
    // table is wide, then of wide_.
    std::vector<std::vector<std::uint32_t>> narrow_;
    std::vector<std::vector<std::int64_t>> wide_;
    bool wide_entries_ = false;
    std::size_t count_ = 0;  // entries 1 to count_ exist; those never set are 0
};

// One entry of a document's outline: a file of a combined document, from its first page.
struct OutlineEntry {
    std::string title;   // as the document's properties are (utf8properties)
    std::int64_t page = 0;
};

struct DocState {
    std::int64_t filepos = 0;      // byte offset at which the next output line begins
    std::int64_t pagecount = 0;    // pages begun so far: the number of the open page
    std::int64_t pageline = 0;     // line counter of the open page
    std::int32_t pageheight = 0;   // points
    std::int32_t pagewidth = 0;    // points
    NumberedTable objoffsets;      // object number -> offset of the line that opens it
    NumberedTable pageobjs;        // page number -> object number of its Page object
    std::int32_t linesperpage = 0;
    std::int64_t objcount = 0;     // highest object number assigned so far
    std::int64_t pagesobj = 0;
    std::int64_t encodingobj = 0;
    std::int64_t resourcesobj = 0;
    std::string author;
    std::string creator;
    std::string keywords;
    std::string subject;
    std::string title;
    std::string fontname;
    std::string boldfontname;      // the default page's second standard font, /F2, for bold text; empty: none
    Fixed4 fontsize;
    Fixed4 leading;
    std::int16_t rotation = 0;
    std::int64_t infoobj = 0;
    std::int64_t catalogobj = 0;
    double footerx = 0;
    std::int32_t footery = 0;
    Fixed4 textx;                  // where every line starts: 50 on the classic page
    Fixed4 texty;                  // the text matrix's y: 40 below the top edge on the classic page
    std::string infile;
    std::string outfile;
    std::int32_t linechars = 0;
    OutputBuffer outbuffer;         // lines not yet appended to the output file, each with its CR
    std::size_t outbuffercounted = 0;  // bytes at the start of outbuffer whose characters are counted
    std::int64_t outbufferchars = 0;   // characters in those bytes (a multi-byte character counts once)

    // How this conversion has gone so far; reset by initlayout.
    bool stagefailed = false;                // a stage reported an error
    std::optional<std::string> writeerror;   // the message of the first failed write-out, reported once

    // Set by txt2pdf's default reading, left alone by initlayout.
    std::string pdfversion = "1.2";    // the header's version: the lowest the file's constructs need
    bool utf8properties = false;       // the five properties are UTF-8, written as UTF-16 where not ASCII
    std::vector<OutlineEntry> outline; // the document outline; none when empty
};

}  // namespace brevund
