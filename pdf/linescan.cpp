#include "pdf/linescan.h"

namespace brevund {

LineTraits traitsOf(std::string_view line)
{
    LineTraits traits;
    // A carriage return inside a line is an ordinary byte here: scan on past each one.
    const LineScanner scan = lineScanner();
    std::size_t at = 0;
    while (at < line.size())
        at += scan(line.substr(at), traits) + 1;
    return traits;
}

}  // namespace brevund
