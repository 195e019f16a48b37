#include "text/utf8check.h"

#include <cstdint>

#include <unicode/utf8.h>

#include "text/lineendscan.h"

namespace brevund {

Utf8Check checkUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t length = bytes.size();
    std::size_t at = 0;
    while (at < length) {
        // Long stretches of ASCII go by at the speed of a vector compare.
        if (data[at] < 0x80) {
            at += asciiPrefix(bytes.substr(at));
            if (at == length)
                break;
        }
        // The common well-formed sequences without assembling their code points: two bytes, and three
        // with a lead other than E0 and ED (whose second byte has a narrower range).
        const std::uint8_t first = data[at];
        const auto trail = [&](std::size_t i) { return i < length && (data[i] & 0xC0) == 0x80; };
        if (first >= 0xC2 && first <= 0xDF && trail(at + 1)) {
            at += 2;
            continue;
        }
        if (first >= 0xE1 && first <= 0xEF && first != 0xED && trail(at + 1) && trail(at + 2)) {
            at += 3;
            continue;
        }
        const std::size_t start = at;
        UChar32 c = 0;
        U8_NEXT(data, at, length, c);
        if (c >= 0)
            continue;
        // Ill-formed, or cut off by the end of the bytes.
        const std::uint8_t lead = data[start];
        const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        bool cutOff = U8_IS_LEAD(lead) && start + needed > length;
        for (std::size_t i = start + 1; cutOff && i < length; ++i)
            cutOff = U8_IS_TRAIL(data[i]);
        return {start, cutOff ? Utf8Check::Stop::CutOff : Utf8Check::Stop::Invalid};
    }
    return {bytes.size(), Utf8Check::Stop::End};
}

}  // namespace brevund
