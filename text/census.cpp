#include "text/census.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "pdf/utf8.h"
#include "text/cp1252.h"
#include "text/lineendscan.h"
#include "text/lines.h"
#include "text/terminalstyle.h"
#include "text/utf8check.h"

namespace brevund {

namespace {

// Counts the characters beyond ASCII that a text holds, whole lines at a time. A stretch of
// characters that are all in Windows-1252 is checked and converted in one quick pass; from the line of
// any other character (or of bytes that are not valid) on, the lines are checked, composed and counted
// a character at a time. Without a list of every character, the quick pass only checks, noting those
// added in PDF 1.3; such a census gives up at the first line that the quick pass cannot take.
class CensusTaker {
public:
    CensusTaker(bool checks, bool listed) : checks_(checks), listed_(listed) {}

    // Whole lines (all of the rest of the text at its end), followed by cp1252Slack bytes that may be
    // read; offset is where they start in the file. inPart: the last of them is a part of a line that
    // goes on. False where a census without a list gives up. Throws DecodeError where text that is
    // checked here is not valid UTF-8.
    bool take(std::string_view lines, std::uint64_t offset, bool inPart)
    {
        const std::size_t ascii = asciiPrefix(lines);
        if (ascii == lines.size())
            return true;
        if (!listed_) {
            bool added = false;
            const bool whole = isCp1252Text(lines.substr(ascii), added);
            addedInPdf13_ = addedInPdf13_ || added;
            return whole;
        }
        if (converted_.size() < lines.size() + cp1252Slack)
            converted_.resize(lines.size() + cp1252Slack);
        Cp1252Stretch stretch = utf8ToCp1252(lines.substr(ascii), converted_.data());
        std::size_t quick = lines.size();  // the lines that the quick pass takes
        if (ascii + stretch.read < quick) {
            // The byte where the quick pass stopped is above 127, so no line end: its line starts after
            // the last line end before it, and it goes the slow way whole, composed as a whole.
            const std::size_t lineEnd = lines.find_last_of("\r\n", ascii + stretch.read);
            quick = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
            stretch = quick > ascii ? utf8ToCp1252(lines.substr(ascii, quick - ascii), converted_.data()) : Cp1252Stretch{};
        }
        addedInPdf13_ = addedInPdf13_ || stretch.addedInPdf13;
        // A mark for every byte, without a branch on each.
        for (std::size_t at = 0; at < stretch.written; ++at)
            written_[static_cast<unsigned char>(converted_[at])] = true;
        if (quick < lines.size())
            takeCharacterByCharacter(lines.substr(quick), offset + quick, inPart);
        return true;
    }

    Census census()
    {
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
            if (written_[byte])
                bmp_[cp1252Character(static_cast<unsigned char>(byte))] = 1;
        for (char32_t c = 0x80; c < 0x10000; ++c)
            if (bmp_[c] != 0)
                others_.insert(c);
        Census census;
        census.composes = composes_;
        census.pdf13 = addedInPdf13_;
        for (char32_t c : others_) {
            census.windows1252 = census.windows1252 && cp1252Byte(c).has_value();
            census.pdf13 = census.pdf13 || addedInPdf13(c);
            if (!isControl(c))
                census.characters.push_back(c);
        }
        std::sort(census.characters.begin(), census.characters.end());
        return census;
    }

private:
    void takeCharacterByCharacter(std::string_view lines, std::uint64_t offset, bool inPart)
    {
        if (checks_) {
            // A character cut off before a line end, or where a part of a line ends, is not valid; only
            // the end of the file can cut one off.
            const Utf8Check check = checkUtf8(lines);
            if (check.stop != Utf8Check::Stop::End)
                throw DecodeError(offset + check.valid, check.stop == Utf8Check::Stop::CutOff && !inPart
                                                            ? endsInsideCharacter
                                                            : notValidText);
        }
        // The lines are listed as they stand, in one pass, until a character that composition may
        // change; only then are they composed (line ends never compose, so whole lines compose as
        // each would alone) and listed again.
        if (list(lines, true))
            return;
        text_.assign(lines);
        composes_ = composeLine(text_) || composes_;
        list(text_, false);
    }

    // Lists the characters of text; with untilComposable, stops at the first that composition may
    // change, takes back what this call listed first, and returns false.
    bool list(std::string_view text, bool untilComposable)
    {
        unsigned char* const bmp = bmp_.data();
        const char* const bytes = text.data();
        const std::size_t size = text.size();
        fresh_.clear();
        for (std::size_t at = 0; at < size;) {
            if (static_cast<unsigned char>(bytes[at]) < 0x80) {
                // ASCII: the spaces between words here, eight bytes at a time, long runs by the kernel.
                if (at + 8 > size || std::endian::native != std::endian::little) {
                    ++at;
                    continue;
                }
                std::uint64_t word;
                std::memcpy(&word, bytes + at, 8);
                const std::uint64_t high = word & 0x8080808080808080ULL;
                if (high != 0) {
                    at += static_cast<std::size_t>(std::countr_zero(high)) / 8;
                    continue;
                }
                at += 8 + asciiPrefix(text.substr(at + 8));
                continue;
            }
            const char32_t c = nextCodePoint(text, at);
            if (c < 0x10000) {
                // A character seen where composition was asked about is known not to change.
                if (bmp[c] == composesNot)
                    continue;
                if (untilComposable && !composedAlready(c)) {
                    takeBack();
                    return false;
                }
                if (bmp[c] == unseen)
                    fresh_.push_back(c);
                bmp[c] = untilComposable ? composesNot : seen;
            } else {
                if (untilComposable && !composedAlready(c)) {
                    takeBack();
                    return false;
                }
                if (others_.insert(c).second)
                    fresh_.push_back(c);
            }
        }
        return true;
    }

    // Forgets the characters the last call of list listed first.
    void takeBack()
    {
        for (char32_t listed : fresh_)
            if (listed < 0x10000)
                bmp_[listed] = unseen;
            else
                others_.erase(listed);
    }

    // What bmp_ holds of a character.
    static constexpr unsigned char unseen = 0;
    static constexpr unsigned char seen = 1;
    static constexpr unsigned char composesNot = 2;  // seen, and composition does not change it

    const bool checks_;                    // the text is UTF-8 as it stands in the file, not yet checked
    const bool listed_;                    // every character is to be listed
    // The characters up to U+FFFF, a byte each: a store of its own for each, not a change to a shared word.
    std::vector<unsigned char> bmp_ = std::vector<unsigned char>(0x10000);
    std::unordered_set<char32_t> others_;
    std::array<bool, 256> written_{};      // the bytes the quick pass wrote, where it lists them
    bool addedInPdf13_ = false;
    bool composes_ = false;
    std::vector<char> converted_;          // the quick pass's Windows-1252
    std::string text_;
    std::vector<char32_t> fresh_;          // the characters one call of list listed first
};

constexpr std::size_t readSize = 64 * 1024;

}  // namespace

namespace {

// One census; nothing where one without a list gives up.
std::optional<Census> takeCensusOnce(FileSystem& files, const std::string& path, const std::string& encoding, bool listed,
                                     std::size_t partSize)
{
    // UTF-8 is read as it stands and checked as it is counted; any other encoding is decoded first.
    const bool utf8 = namesUtf8(encoding);
    std::optional<TextDecoder> decoder;
    std::unique_ptr<InputFile> file;
    if (utf8)
        file = files.openForReading(path);
    else
        decoder.emplace(files, path, encoding);
    CensusTaker taker(utf8, listed);

    // Whole lines not yet counted and the start of the next, with room after them for the slack.
    std::vector<char> buffer(readSize + cp1252Slack);
    std::size_t end = 0;                  // the end of the bytes in buffer
    std::size_t searched = 0;             // the bytes before this hold no line end
    std::uint64_t offset = 0;             // where buffer[0] lies in the file, for UTF-8 read as it is
    std::string piece;
    bool started = false;                 // the byte-order mark is behind us
    bool styled = false;
    for (bool more = true; more;) {
        if (buffer.size() < end + readSize + cp1252Slack)
            buffer.resize(end + readSize + cp1252Slack);
        if (decoder) {
            more = decoder->read(piece);
            if (buffer.size() < end + piece.size() + cp1252Slack)
                buffer.resize(end + piece.size() + cp1252Slack);
            std::copy(piece.begin(), piece.end(), buffer.begin() + static_cast<std::ptrdiff_t>(end));
            end += piece.size();
        } else {
            const std::size_t got = file->read(buffer.data() + end, readSize);
            more = got != 0;
            end += got;
        }
        std::string_view text(buffer.data(), end);
        std::size_t begin = 0;
        if (!started) {
            if (end < 3 && more)
                continue;
            started = true;
            if (text.starts_with("\xEF\xBB\xBF"))
                begin = 3;  // the byte-order mark, which no line holds
        }
        // Whole lines now; the start of a line whose end is still to come waits for it. Only the bytes
        // just read can hold a line end.
        std::size_t whole = text.size();
        bool inPart = false;
        if (more) {
            const std::size_t from = std::max(searched, begin);
            const std::size_t lastEnd = text.substr(from).find_last_of("\r\n");
            whole = lastEnd == std::string_view::npos ? begin : from + lastEnd + 1;
            // A line too long to hold is counted in parts, which compose as the whole line would.
            const std::size_t waiting = text.size() - whole;
            if (waiting >= partSize) {
                const std::size_t part = partEnd(text.substr(whole), waiting >= 4 * partSize);
                inPart = part != 0;
                whole += part;
            }
        }
        // Where the text holds a terminal's controls, the standard fonts name a bold face before it, and
        // the embedded ones open theirs.
        if (!styled)
            styled = holdsTerminalControls(text.substr(begin, whole - begin));
        if (!taker.take(text.substr(begin, whole - begin), offset + begin, inPart))
            return std::nullopt;
        std::memmove(buffer.data(), buffer.data() + whole, end - whole);
        offset += whole;
        end -= whole;
        searched = end;
    }
    Census census = taker.census();
    census.styled = styled;
    return census;
}

}  // namespace

Census takeCensus(FileSystem& files, const std::string& path, const std::string& encoding, bool listed,
                  std::size_t partSize)
{
    if (!listed) {
        if (std::optional<Census> census = takeCensusOnce(files, path, encoding, false, partSize))
            return *census;
    }
    return *takeCensusOnce(files, path, encoding, true, partSize);
}

std::vector<Occurrence> findOccurrences(FileSystem& files, const std::string& path, const std::string& encoding,
                                        const std::vector<char32_t>& characters)
{
    std::map<char32_t, Occurrence> found;
    for (char32_t c : characters)
        found[c].character = c;
    RawLines lines(files, path, encoding);
    std::string line;
    std::string_view view;
    LineFindings findings;
    std::size_t column = 1;
    // A line too long to hold comes in parts, which count on from one another.
    for (std::size_t number = 1; lines.next(view, findings); number += findings.traits.continues ? 0 : 1) {
        line.assign(view);
        composeLine(line);
        for (std::size_t at = 0; at < line.size(); ++column) {
            const auto entry = found.find(nextCodePoint(line, at));
            if (entry == found.end())
                continue;
            if (entry->second.count++ == 0) {
                entry->second.line = number;
                entry->second.column = column;
            }
        }
        if (!findings.traits.continues)
            column = 1;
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
