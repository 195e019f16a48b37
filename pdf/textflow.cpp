#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "pdf/bytescan.h"
#include "pdf/escapedtext.h"
#include "pdf/inputlines.h"
#include "pdf/multibytecut.h"
#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

// In escaped text, whether the backslash at text[at] escapes what follows it: a run of backslashes
// pairs up from its start, and cursor (where the piece begins) never lies inside a pair.
bool isEscapingBackslash(std::string_view text, std::size_t cursor, std::size_t at)
{
    if (text[at] != '\\')
        return false;
    std::size_t run = at;
    while (run > cursor && text[run - 1] == '\\')
        --run;
    return (at - run) % 2 == 0;
}

}  // namespace

void PdfWriter::writetext()
{
    std::unique_ptr<InputLines> input;
    try {
        input = std::make_unique<InputLines>(platform_.files.openForReading(state_.infile), platform_.codepage);
    } catch (const std::exception& error) {
        report(error);
        return;
    }
    writetext(*input);
}

void PdfWriter::writetext(LineSource& source)
{
    DocState& s = state_;
    pagestart_.reset();
    try {
        const CodePage codepage = source.codepage();
        pagestart_ = beginpage();
        s.pageline = -1;
        std::string_view line;
        LineTraits traits;
        while (source.nextline(line, traits))
            writeinputline(line, traits, codepage);
        closepage(pagestart_);
    } catch (const std::exception& error) {
        // The open page stays unclosed.
        report(error);
    }
}

void PdfWriter::newpage()
{
    closepage(pagestart_);
    pagestart_ = beginpage();
}

// One input line, escaped and trimmed of spaces, as shown-text lines of at most linechars characters.
void PdfWriter::writeinputline(std::string_view line, const LineTraits& traits, const CodePage& codepage)
{
    DocState& s = state_;
    s.pageline += 1;
    if (s.pageline >= s.linesperpage || traits.formfeed)
        newpage();

    std::size_t first = 0;
    std::size_t last = line.size();
    if (!settings_.keepleadingspaces)
        while (first < last && line[first] == ' ')
            ++first;
    while (last > first && line[last - 1] == ' ')
        --last;
    line = line.substr(first, last - first);

    // A character takes at least one byte: no more escaped bytes than the limit fit on one line.
    const auto limit = static_cast<std::size_t>(s.linechars);
    if (line.size() + traits.escapes <= limit) {
        writeshown(line, traits.escapes);
        return;
    }
    if (traits.escapes == 0) {
        writepieces(line, false, traits, codepage);
        return;
    }
    escaped_.resize(line.size() + traits.escapes);
    copyEscaped(escaped_.data(), line);
    writepieces(escaped_, true, traits, codepage);
}

// Writes a line longer than the limit piece by piece, cutting after the rightmost break character in
// the head's second half. escaped: the line holds escape pairs, which no cut may split.
void PdfWriter::writepieces(std::string_view line, bool escaped, const LineTraits& traits, const CodePage& codepage)
{
    DocState& s = state_;
    const std::size_t lastformfeed = traits.formfeed ? line.rfind('\f') : std::string_view::npos;
    // Without multi-byte characters, positions are byte offsets.
    const bool bytewise = codepage.kind() == CodePage::Kind::SingleByte || !traits.highbytes;
    std::size_t cursor = 0;
    bool wrapped = false;
    for (std::size_t end; (end = pieceEnd(line, cursor, escaped, bytewise, codepage)) != std::string_view::npos;) {
        wrapped = true;
        writeshown(line.substr(cursor, end - cursor), 0);
        cursor = end;
        s.pageline += 1;
        if (s.pageline >= s.linesperpage || (lastformfeed != std::string_view::npos && lastformfeed >= cursor))
            newpage();
    }
    if (wrapped)
        s.pageline += 1;
    writeshown(line.substr(cursor), 0);
}

// Where the piece that begins at cursor ends, or npos when the rest fits on one line.
std::size_t PdfWriter::pieceEnd(std::string_view line, std::size_t cursor, bool escaped, bool bytewise,
                                const CodePage& codepage)
{
    const auto limit = static_cast<std::size_t>(state_.linechars);
    const std::string_view rest = line.substr(cursor);
    if (rest.size() <= limit)
        return std::string_view::npos;  // no more bytes than the limit: no more characters either

    // A character is a byte: positions are byte offsets.
    if (bytewise || isAscii(rest.substr(0, limit + 1))) {
        // The window is positions limit down to limit / 2, counted from 1.
        const std::size_t low = std::max<std::size_t>(limit / 2, 1);
        if (const std::size_t after = afterRightmostBreak(rest.substr(low - 1, limit - low + 1)); after != 0)
            return cursor + low - 1 + after;
        // A cut without a break character keeps an escape pair whole.
        const bool splitsPair = escaped && isEscapingBackslash(line, cursor, cursor + limit - 1);
        return cursor + (splitsPair ? limit - 1 : limit);
    }

    // Multi-byte characters: the positions come from walking characters, many at a time.
    const MultiByteCut cut = findMultiByteCut(line, cursor, limit, escaped, codepage);
    if (cut.fits)
        return std::string_view::npos;
    if (cut.afterBreak != 0)
        return cut.afterBreak;
    const bool splitsPair = escaped && isEscapingBackslash(line, cursor, cut.lastStart);
    return splitsPair ? cut.lastStart : cut.lastEnd;
}

// A shown-text line formatted straight into the output buffer; escapes: how many bytes of piece still
// need their escaping backslash. The CR LF inside the string is part of every shown text.
void PdfWriter::writeshown(std::string_view piece, std::size_t escapes)
{
    static constexpr std::string_view head = "T* (";
    static constexpr std::string_view tail = "\r\n) Tj";
    std::string& out = state_.outbuffer;
    const std::size_t start = out.size();
    out.resize(start + head.size() + piece.size() + escapes + tail.size());
    char* at = out.data() + start;
    std::memcpy(at, head.data(), head.size());
    at += head.size();
    if (escapes == 0) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    } else {
        at = copyEscaped(at, piece);
    }
    std::memcpy(at, tail.data(), tail.size());
    endline(start, false);
}

}  // namespace brevund
