// Text written for a terminal: overstrike (c BS c for bold, _ BS c for underline, as manual pages
// come) and escape sequences (SGR colours and weight, and others that move the cursor or set a title).
// A line that holds BS or ESC is rewritten with style marks (pdf/stylemark.h) in their place, so that
// it takes one column a character, as the terminal shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/stylemark.h"

namespace brevund {

// --ansi: keep SGR's colours and weight, or drop every escape sequence with no trace.
enum class AnsiMode { Keep, Strip };

// True where line holds a BS or an ESC, which restyle rewrites.
bool holdsTerminalControls(std::string_view line);

// The style of one text read line after line: an SGR sequence's colour lasts, as on a terminal, until
// another changes it, across lines; overstrike styles the one character it strikes.
class TerminalStyler {
public:
    explicit TerminalStyler(AnsiMode mode = AnsiMode::Keep) : mode_(mode) {}

    // Rewrites a UTF-8 line that holds BS or ESC: overstruck characters once, with marks for their
    // bold or underline; SGR sequences as marks (none under AnsiMode::Strip); other escape sequences
    // and BS with nothing to strike dropped. The style at its end is the SGR's that goes on. False,
    // the line unchanged, where it holds neither.
    bool restyle(std::string& line);

    // A part of a line that goes on (see text/linepart.h) may end inside an escape sequence or an
    // overstrike: that end is taken off the part, to come before the next part.
    void holdUnfinished(std::string& part);
    // Puts what was held before part.
    void takeHeld(std::string& part);

private:
    struct Cell {
        std::size_t from;    // the character's bytes in the line
        std::size_t length;
        TextStyle struck;    // bold and underline of overstrike
        TextStyle sgr;       // the SGR style it came in
    };
    // The end of the escape sequence that starts at line[at] (ESC), and the SGR's style after it.
    std::size_t escapeEnd(std::string_view line, std::size_t at);
    void applySgr(std::string_view parameters);

    AnsiMode mode_;
    TextStyle sgr_ = plainStyle;  // the SGR style in force, which the text flow has at the line's start
    std::string held_;
    std::vector<Cell> cells_;
};

}  // namespace brevund
