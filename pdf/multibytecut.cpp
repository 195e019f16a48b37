#include "pdf/multibytecut.h"

#include <algorithm>

#include "pdf/linescan.h"

namespace brevund {

namespace {

// The rightmost break character in line's bytes from start to end that is a character of its own.
// A byte in the range of trail bytes may be the second byte of a double-byte character: where the
// rightmost break byte is one, the window is walked a character at a time.
std::size_t afterRightmostBreakCharacter(std::string_view line, std::size_t start, std::size_t end,
                                         CodePage::Escapes escapes, const CodePage& codepage)
{
    const std::size_t after = afterRightmostBreak(line.substr(start, end - start));
    if (after == 0 || codepage.kind() != CodePage::Kind::Gbk || static_cast<unsigned char>(line[start + after - 1]) < 0x40)
        return after == 0 ? 0 : start + after;
    std::size_t found = 0;
    for (std::size_t at = start; at < end;) {
        std::size_t one = 1;
        const std::size_t length = codepage.advance(line.substr(at, end - at), one, escapes);
        if (length == 1 && isBreakCharacter(line[at]))
            found = at + 1;
        at += length;
    }
    return found;
}

}  // namespace

MultiByteCut findMultiByteCut(std::string_view line, std::size_t cursor, std::size_t limit, bool escaped,
                              const CodePage& codepage)
{
    const CodePage::Escapes escapes = escaped ? CodePage::Escapes::Doubled : CodePage::Escapes::None;
    // The window is positions limit down to limit / 2, counted from 1: where characters limit / 2,
    // limit and limit + 1 of the rest begin.
    const std::size_t low = std::max<std::size_t>(limit / 2, 1);
    std::size_t marks[] = {low - 1, limit - 1, limit};
    codepage.walk(line.substr(cursor), marks, escapes);
    MultiByteCut cut;
    if (marks[2] == std::string_view::npos || cursor + marks[2] == line.size()) {
        cut.fits = true;
        return cut;
    }
    cut.lastStart = cursor + marks[1];
    cut.lastEnd = cursor + marks[2];
    cut.afterBreak = afterRightmostBreakCharacter(line, cursor + marks[0], cut.lastEnd, escapes, codepage);
    return cut;
}

}  // namespace brevund
