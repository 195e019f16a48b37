// Where a line too wide for the page is cut: at a break opportunity of Unicode line breaking (after
// a space, between CJK ideographs, ...), else where the width runs out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brevund {

// The starts of the pieces after the first (indexes into line); empty when the whole line fits.
// advances[i] is the width of line[i]; no piece but one of a single character is wider than limit.
// Spaces may hang past the limit at the end of a piece. unfinished: line is the start of a line that
// goes on; the cuts stop where line breaking would look past its end, and *unfinished is set to the start
// of the piece not yet cut, which starts line when the rest comes.
std::vector<std::size_t> wrapLine(const std::u32string& line, const std::vector<std::int64_t>& advances,
                                  std::int64_t limit, std::size_t* unfinished = nullptr);

// The last place in (start, over] where line may break, found without the Unicode libraries where
// the characters around it are letters, digits, ideographs and spaces (nearly every wrapped line of
// alphabetic and CJK text); nothing where another character, or the piece's start, takes part.
std::optional<std::size_t> plainLastBreak(const std::u32string& line, std::size_t start, std::size_t over);

}  // namespace brevund
