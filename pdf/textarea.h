// Where the default reading's text stands on the page: inside four margins, with the page number
// centred in the bottom one and room above it, so that no line ever touches the number.
#pragma once

#include <cstdint>

#include "pdf/docstate.h"

namespace brevund {

struct PageMargins {
    double top = 40;     // points from the top edge to the top of the first line
    double bottom = 25;  // points from the bottom edge to the foot of the page number
    double left = 50;
    double right = 50;
};

struct TextArea {
    Fixed4 left;              // where every line starts
    Fixed4 top;               // the text matrix's y: the first baseline lies one leading below it
    Fixed4 width;             // the room of a line, in points
    std::int32_t lines = 0;   // lines a page holds
    Fixed4 footery;           // the page number's baseline
    Fixed4 headery;           // the header's baseline, where there is one
    Fixed4 rulex;             // the rule under the header: from left to rulex, at ruley
    Fixed4 ruley;
};

// The area for text of fontsize points on a page of pagewidth x pageheight points. A line is given
// an em above its baseline and 0.3 em below it, the page number the same, with half an em between the
// last line and the number. A header takes the first line's place, with a rule under it and half an em
// more before the text. Throws std::invalid_argument when the margins leave no room for one line.
TextArea textArea(std::int32_t pagewidth, std::int32_t pageheight, std::int16_t fontsize, const PageMargins& margins,
                  bool header = false);

}  // namespace brevund
