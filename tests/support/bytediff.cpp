/*
 * Finds the byte offset where two strings first differ and shows a window of each around it, with
 * a "[" marking that offset, so a failed whole-file comparison can be located.
 */
#include "bytediff.h"

#include <algorithm>
#include <cstdio>

namespace brevund::testing {

namespace {

constexpr std::size_t neighbourhood = 24;  // bytes shown on each side of the first difference

// The bytes around at, printable ASCII as it stands and the rest as escapes.
std::string around(std::string_view bytes, std::size_t at)
{
    // The window runs 24 bytes on each side, clipped to the string; for example at 30 in 40 bytes
    // it spans 6 to 40, opens with "..." and has none at the end.
    const std::size_t from = at > neighbourhood ? at - neighbourhood : 0;
    const std::size_t to = std::min(bytes.size(), at + neighbourhood);
    std::string shown = from > 0 ? "..." : "";
    for (std::size_t i = from; i < to; ++i) {
        if (i == at)
            shown += "[";
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\\')
            shown += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            shown += static_cast<char>(c);
        else {
            // Room for "\xNN" and its terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    // When the difference is where this string ends, the mark goes after its last byte.
    if (at >= to)
        shown += "[";
    return shown + (to < bytes.size() ? "..." : "");
}

}  // namespace

std::string firstDifference(std::string_view expected, std::string_view actual)
{
    // Both ranges are bounded, so a shorter actual is never read past its end, and the two
    // iterators sit at the same offset.
    const auto [inExpected, inActual] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (inExpected == expected.end() && inActual == actual.end())
        return {};
    const auto at = static_cast<std::size_t>(inExpected - expected.begin());
    return "first difference at byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + " and "
           + std::to_string(actual.size()) + " ([ marks it): expected " + around(expected, at) + ", got " + around(actual, at);
}

}  // namespace brevund::testing
