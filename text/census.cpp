#include "text/census.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "pdf/utf8.h"
#include "text/cp1252.h"
#include "text/lineendscan.h"
#include "text/lines.h"

namespace brevund {

Census takeCensus(FileSystem& files, const std::string& path, const std::string& encoding)
{
    std::vector<bool> bmp(0x10000);  // the characters up to U+FFFF, at a bit each
    std::unordered_set<char32_t> others;
    bool composes = false;
    const auto count = [&](std::string& text) {
        // Line ends never compose, so whole lines compose as each would alone.
        composes = composeLine(text) || composes;
        for (std::size_t at = 0; at < text.size();) {
            if (static_cast<unsigned char>(text[at]) < 0x80) {
                at += asciiPrefix(std::string_view(text).substr(at));
                continue;
            }
            const char32_t c = nextCodePoint(text, at);
            if (c < 0x10000)
                bmp[c] = true;
            else
                others.insert(c);
        }
    };
    TextDecoder decoder(files, path, encoding);
    std::string piece;
    std::string lines;  // whole lines not yet counted, and the start of the next
    for (bool first = true; decoder.read(piece); first = false) {
        if (first && piece.rfind("\xEF\xBB\xBF", 0) == 0)
            piece.erase(0, 3);  // the byte-order mark, which no line holds
        if (lines.empty() && asciiPrefix(piece) == piece.size())
            continue;
        lines += piece;
        const std::size_t end = lines.find_last_of("\r\n");
        if (end == std::string::npos)
            continue;
        std::string rest = lines.substr(end + 1);
        lines.resize(end + 1);
        count(lines);
        lines.swap(rest);
    }
    count(lines);

    for (char32_t c = 0x80; c < 0x10000; ++c)
        if (bmp[c])
            others.insert(c);
    Census census;
    census.composes = composes;
    for (char32_t c : others) {
        census.windows1252 = census.windows1252 && cp1252Byte(c).has_value();
        census.pdf13 = census.pdf13 || addedInPdf13(c);
        if (!isControl(c))
            census.characters.push_back(c);
    }
    std::sort(census.characters.begin(), census.characters.end());
    return census;
}

std::vector<Occurrence> findOccurrences(FileSystem& files, const std::string& path, const std::string& encoding,
                                        const std::vector<char32_t>& characters)
{
    std::map<char32_t, Occurrence> found;
    for (char32_t c : characters)
        found[c].character = c;
    RawLines lines(files, path, encoding);
    std::string line;
    for (std::size_t number = 1; lines.next(line); ++number) {
        composeLine(line);
        std::size_t column = 1;
        for (std::size_t at = 0; at < line.size(); ++column) {
            const auto entry = found.find(nextCodePoint(line, at));
            if (entry == found.end())
                continue;
            if (entry->second.count++ == 0) {
                entry->second.line = number;
                entry->second.column = column;
            }
        }
    }
    std::vector<Occurrence> occurrences;
    for (const auto& [c, occurrence] : found)
        occurrences.push_back(occurrence);
    std::sort(occurrences.begin(), occurrences.end(), [](const Occurrence& a, const Occurrence& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return occurrences;
}

Occurrence positionOf(FileSystem& files, const std::string& path, const std::string& encoding, std::uint64_t offset)
{
    Occurrence position{0, 0, 1, 1};
    TextDecoder decoder(files, path, encoding, offset);
    std::string piece;
    bool afterCr = false;
    bool start = true;
    while (decoder.read(piece)) {
        std::size_t at = 0;
        if (start && piece.rfind("\xEF\xBB\xBF", 0) == 0)
            at = 3;
        start = false;
        for (; at < piece.size(); ++at) {
            const char byte = piece[at];
            if (byte == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = byte == '\r';
            if (byte == '\r' || byte == '\n') {
                position.line += 1;
                position.column = 1;
            } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
                position.column += 1;
            }
        }
    }
    return position;
}

}  // namespace brevund
