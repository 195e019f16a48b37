#include "text/linewrap.h"

#include "fonts/unicodelibraries.h"

namespace brevund {

std::vector<std::size_t> wrapLine(const std::u32string& line, const std::vector<std::int64_t>& advances,
                                  std::int64_t limit)
{
    std::vector<std::size_t> cuts;
    std::int64_t total = 0;
    for (std::int64_t advance : advances)
        total += advance;
    if (total <= limit)
        return cuts;

    std::vector<char> breaks;
    unicodeLibraries().breakOpportunities(line, breaks);

    std::size_t start = 0;
    std::int64_t width = 0;
    std::size_t lastBreak = 0;  // a cut allowed here, after start; 0 when none yet
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += advances[i];
        // Only a character that shows ends a piece: spaces may hang past the limit.
        if (line[i] != U' ' && width > limit && i > start) {
            const std::size_t cut = lastBreak > start ? lastBreak : i;
            cuts.push_back(cut);
            start = cut;
            lastBreak = 0;
            width = 0;
            i = cut - 1;  // measure the new piece from its start
            continue;
        }
        if (breaks[i] != 0 && i + 1 < line.size())
            lastBreak = i + 1;
    }
    return cuts;
}

}  // namespace brevund
