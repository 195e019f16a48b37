#include "text/linewrap.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "fonts/unicodelibraries.h"

namespace brevund {

std::vector<std::size_t> wrapLine(const std::u32string& line, const std::vector<std::int64_t>& advances,
                                  std::int64_t limit, std::size_t* unfinished)
{
    std::vector<std::size_t> cuts;
    if (unfinished == nullptr) {
        std::int64_t total = 0;
        for (std::int64_t advance : advances)
            total += advance;
        if (total <= limit)
            return cuts;
    }

    // Line breaking is asked about a stretch just before each place where the room runs out, with a
    // few characters of context on either side whose own answers are not taken: a short stretch
    // first, which nearly always holds a break, then a longer one, and the whole piece only where
    // neither allows a break.
    constexpr std::size_t windows[] = {24, 48};
    constexpr std::size_t context = 16;
    std::vector<char> breaks;
    std::u32string stretch;
    const auto lastBreak = [&](std::size_t start, std::size_t over) -> std::size_t {
        const std::size_t end = std::min(line.size(), over + context);
        for (std::size_t round = 0;; ++round) {
            const std::size_t window = round < std::size(windows) ? windows[round] : SIZE_MAX;
            const std::size_t from = window != SIZE_MAX && over > start + window ? over - window : start;
            stretch.assign(line, from, end - from);
            unicodeLibraries().breakOpportunities(stretch, breaks);
            const std::size_t trusted = from == start ? start : from + context;
            for (std::size_t cut = over; cut > trusted; --cut) {
                if (breaks[cut - 1 - from] != 0)
                    return cut;
            }
            if (from == start)
                return 0;
        }
    };

    std::size_t start = 0;
    std::int64_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A part of a line stops where line breaking would look past its end.
        if (unfinished != nullptr && i + context >= line.size())
            break;
        width += advances[i];
        // Only a character that shows ends a piece: spaces may hang past the limit.
        if (line[i] != U' ' && width > limit && i > start) {
            const std::size_t found = lastBreak(start, i);
            const std::size_t cut = found > start ? found : i;
            cuts.push_back(cut);
            start = cut;
            width = 0;
            i = cut - 1;  // measure the new piece from its start
        }
    }
    if (unfinished != nullptr)
        *unfinished = start;
    return cuts;
}

}  // namespace brevund
