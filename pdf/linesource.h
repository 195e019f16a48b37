// Where the text flow takes its lines from.
#pragma once

#include <string_view>

#include "pdf/linescan.h"
#include "pdf/longline.h"
#include "platform/codepage.h"

namespace brevund {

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
    // The code page the lines are in, which says how many bytes make a character.
    virtual CodePage codepage() const = 0;
};

}  // namespace brevund
