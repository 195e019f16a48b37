#include "text/cp1252.h"

#include "pdf/utf8.h"
#include "text/lineendscan.h"

namespace brevund {

using namespace cp1252tables;

std::optional<unsigned char> cp1252Byte(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    const unsigned char byte = c < 0x800 ? twoByteTable[c]
                               : c >= punctuationStart && c < punctuationStart + punctuationCount
                                   ? punctuationTable[c - punctuationStart]
                                   : 0;
    if (byte == 0)
        return std::nullopt;
    return byte;
}

char32_t cp1252Character(unsigned char byte)
{
    return byte >= 0xA0 ? byte : byte >= 0x80 ? high[byte - 0x80] : byte;
}

void toCp1252(std::string& text)
{
    // In place: every character takes one byte, never more than its UTF-8 took. The bytes go through
    // a pointer and a size of our own, which a store of a char cannot be taken to change.
    char* const bytes = text.data();
    const std::string_view utf8(bytes, text.size());
    std::size_t to = asciiPrefix(utf8);
    for (std::size_t at = to; at < utf8.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            bytes[to++] = bytes[at++];
            continue;
        }
        const auto byte = cp1252Byte(nextCodePoint(utf8, at));
        bytes[to++] = static_cast<char>(byte ? *byte : '?');
    }
    text.resize(to);
}

}  // namespace brevund
