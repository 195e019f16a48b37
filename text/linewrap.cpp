#include "text/linewrap.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "fonts/unicodelibraries.h"

namespace brevund {

namespace {

// What line breaking makes of the characters most text is made of: letters and digits (its classes
// AL and NU: no break between them), ideographs (ID: a break before and after each) and spaces.
enum class Plain : std::uint8_t { Other, Space, Letter, Ideograph };

Plain plainClass(char32_t c)
{
    if (c < 0x80) {
        if (c == U' ')
            return Plain::Space;
        const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
        return letter ? Plain::Letter : Plain::Other;
    }
    if (c < 0x250)  // Latin-1's letters but the signs × and ÷, Latin Extended-A and -B
        return c >= 0xC0 && c != 0xD7 && c != 0xF7 ? Plain::Letter : Plain::Other;
    if ((c >= 0x388 && c <= 0x3FF) || (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x52F))
        return Plain::Letter;  // Greek and Cyrillic, without the combining marks of Cyrillic
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
        return Plain::Ideograph;
    return Plain::Other;
}

}  // namespace

std::optional<std::size_t> plainLastBreak(const std::u32string& line, std::size_t start, std::size_t over)
{
    for (std::size_t cut = over; cut >= start + 2; --cut) {
        const Plain before = plainClass(line[cut - 1]);
        const Plain after = plainClass(line[cut]);
        if (before == Plain::Other || after == Plain::Other)
            return std::nullopt;
        if (after == Plain::Space)
            continue;  // never a break before a space
        if (before == Plain::Space) {
            // After spaces, unless they start the piece: what stands before them decides.
            std::size_t spaces = cut - 1;
            while (spaces > start && line[spaces - 1] == U' ')
                --spaces;
            if (spaces == start || plainClass(line[spaces - 1]) == Plain::Other)
                return std::nullopt;
            return cut;
        }
        if (before == Plain::Ideograph || after == Plain::Ideograph)
            return cut;
    }
    return std::nullopt;  // the piece's start, where the libraries know best
}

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
        if (const std::optional<std::size_t> plain = plainLastBreak(line, start, over))
            return *plain;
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
