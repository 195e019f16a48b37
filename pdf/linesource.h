// Where the text flow takes its lines from.
#pragma once

#include <cstddef>
#include <string_view>

#include "pdf/linescan.h"
#include "pdf/longline.h"
#include "platform/codepage.h"

namespace brevund {

// A line of a source's block. It is ordinary, and goes out as one shown-text line as it is, escaped,
// when it holds no form feed and fits the line with its escapes; else it is written as nextline's lines are.
struct OrdinaryLine {
    std::string_view text;
    std::size_t escapes = 0;  // bytes that take an escaping backslash
    bool formfeed = false;
};

class LineSource {
public:
    virtual ~LineSource() = default;
    // Sets line to the next line, without its line end, and traits to what it holds (traitsOf(line)
    // for a source that does not scan its bytes itself). The line stays valid until the next call.
    // Returns false at the end of the input. Throws std::runtime_error when the input cannot be read.
    virtual bool nextline(std::string_view& line, LineTraits& traits) = 0;
    // The line nextline just gave when it was too long to hold (its traits say it is not held): it came
    // as an empty line, and its bytes are read again through this, valid until the next call to
    // nextline. nullptr for a line held whole.
    virtual LongLine* longline() { return nullptr; }
    // Up to count of the next lines, for a source that holds them in a block: each ends inside the
    // block. A line is ordinary when it holds no form feed and with an escaping backslash for each byte
    // that needs one has at most widest bytes (so at most widest characters); a source may give the
    // others too, or stop before the first of them, which nextline then gives. Returns how many lines it
    // put in lines; they stay valid until the next call of either. 0 for a source that gives its lines
    // only through nextline.
    virtual std::size_t ordinarylines(OrdinaryLine* /*lines*/, std::size_t /*count*/, std::size_t /*widest*/)
    {
        return 0;
    }
    // The code page the lines are in, which says how many bytes make a character.
    virtual CodePage codepage() const = 0;
};

}  // namespace brevund
