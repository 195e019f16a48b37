#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "pdf/escapedtext.h"
#include "pdf/inputlines.h"
#include "pdf/linescan.h"
#include "pdf/longlinewindow.h"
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

// The line without its trailing spaces, and without its leading ones unless they are kept.
[[gnu::always_inline]] inline std::string_view trimmed(std::string_view line, bool keepleadingspaces)
{
    std::size_t first = 0;
    std::size_t last = line.size();
    if (!keepleadingspaces)
        while (first < last && line[first] == ' ')
            ++first;
    while (last > first && line[last - 1] == ' ')
        --last;
    return line.substr(first, last - first);
}

// A shown-text line: head, the text, tail, with the CR that ends it.
struct ShownForm {
    std::string_view head;
    std::string_view tail;

    std::size_t size(std::string_view piece, std::size_t escapes) const
    {
        return head.size() + piece.size() + escapes + tail.size();
    }
};

// Formats the shown-text line of piece at out, which has room for form.size of it, with the copies of
// kernels; returns its end.
[[gnu::always_inline]] inline char* formatShown(char* out, const ShownForm& form, std::string_view piece,
                                                std::size_t escapes, const Kernels& kernels)
{
    std::memcpy(out, form.head.data(), form.head.size());
    out += form.head.size();
    if (escapes == 0) {
        out = kernels.copyLine(out, piece.data(), piece.size());
    } else {
        out = kernels.copyEscaped(out, piece);
    }
    std::memcpy(out, form.tail.data(), form.tail.size());
    return out + form.tail.size();
}

// Characters past the room that the default page's line breaking looks at.
constexpr std::size_t breakContext = 16;

// A line held whole, as the wrapping walks it.
struct HeldText {
    std::string_view line;
    std::string_view from(std::uint64_t cursor) const { return line.substr(static_cast<std::size_t>(cursor)); }
};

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
    style_ = plainStyle;  // a colour left on at the end of one file of a combined document ends with it
    try {
        const CodePage codepage = source.codepage();
        pagestart_ = beginpage();
        s.pageline = -1;
        std::string_view line;
        LineTraits traits;
        for (;;) {
            writeordinarylines(source, codepage);
            if (!source.nextline(line, traits))
                break;
            if (LongLine* held = traits.held ? nullptr : source.longline())
                writelongline(*held, codepage);
            else
                writeinputline(line, traits, codepage);
        }
        closepage(pagestart_);
        if (decorated())
            writedecorations();
    } catch (const std::exception& error) {
        // The open page stays unclosed.
        report(error);
    }
}

// The lines of the source's block straight into the output buffer: those that fit one shown-text line as
// they are with the bytes writeinputline gives them, without its steps, as long as the open page has room
// for them; the line that begins a new page, and those to wrap or with a form feed, through writeinputline.
void PdfWriter::writeordinarylines(LineSource& source, const CodePage& codepage)
{
    DocState& s = state_;
    if ((heldstream_ && !pipeline_) || style_ != plainStyle)
        return;  // a stream compressed in place goes line by line, and so does text in a style of its own
    OutputBuffer& out = s.outbuffer;
    const Kernels& copies = kernels();
    for (;;) {
        const auto widest = static_cast<std::size_t>(s.linechars);
        const std::size_t given = source.ordinarylines(ordinary_.data(), ordinary_.size(), widest);
        const ShownForm form{shownhead_, showntail_};
        const auto isOrdinary = [widest](const OrdinaryLine& line) {
            return line.text.size() + line.escapes <= widest && !line.formfeed;
        };
        std::size_t index = 0;
        while (index < given) {
            if (!isOrdinary(ordinary_[index]) || s.pageline + 1 >= s.linesperpage) {
                const OrdinaryLine& line = ordinary_[index++];
                // Only a multi-byte code page asks whether a line to wrap holds bytes above 127.
                const bool highbytes = codepage.kind() != CodePage::Kind::SingleByte && !isAscii(line.text);
                writeinputline(line.text, LineTraits{line.escapes, line.formfeed, highbytes}, codepage);
                continue;
            }
            // The run of ordinary lines from here that the open page has room for. Room for the whole
            // run at once (trimming only makes a line shorter), which the lines fill in turn; rest is
            // what the lines not written yet may take.
            const auto pageroom = static_cast<std::size_t>(s.linesperpage - 1 - s.pageline);
            std::size_t end = index;
            std::size_t rest = 0;
            for (; end < given && end - index < pageroom && isOrdinary(ordinary_[end]); ++end)
                rest += form.size(ordinary_[end].text, ordinary_[end].escapes);
            std::size_t fill = out.size();
            out.grow(rest);
            for (; index < end; ++index) {
                const OrdinaryLine& line = ordinary_[index];
                rest -= form.size(line.text, line.escapes);
                const std::string_view text = trimmed(line.text, settings_.keepleadingspaces);
                char* const begin = out.data() + fill;
                const auto size = static_cast<std::size_t>(formatShown(begin, form, text, line.escapes, copies) - begin);
                fill += size;
                s.filepos += static_cast<std::int64_t>(size);
                s.pageline += 1;
                pagerows_ += 1;
                // Where lineended would write out: the check runs on the buffer as far as it is filled.
                if (fill > static_cast<std::size_t>(chunkLimit)) {
                    out.shrink(fill);
                    if (bufferPassesLimit())
                        flush();
                    fill = out.size();
                    out.grow(rest);
                }
            }
            out.shrink(fill);
        }
        if (given < ordinary_.size())
            return;
    }
}

void PdfWriter::newpage()
{
    closepage(pagestart_);
    pagestart_ = beginpage();
}

void PdfWriter::startline(bool formfeed)
{
    DocState& s = state_;
    s.pageline += 1;
    if (formfeed)
        newpage();
    else if (s.pageline >= s.linesperpage)
        columnfull();
}

void PdfWriter::columnfull()
{
    if (!nextcolumn(standardDigits(), ""))
        newpage();
}

// One input line, escaped and trimmed of spaces, as shown-text lines of at most linechars characters.
void PdfWriter::writeinputline(std::string_view line, const LineTraits& traits, const CodePage& codepage)
{
    DocState& s = state_;
    if (traits.continues || partedline_.open) {
        writelinepart(line, traits);
        return;
    }
    startline(traits.formfeed);
    numberline();
    styledline_ = traits.styled;
    shownescaped_ = traits.escapes > 0;

    line = trimmed(line, settings_.keepleadingspaces);

    // A character takes at least one byte: no more escaped bytes than the limit fit on one line.
    const auto limit = static_cast<std::size_t>(s.linechars);
    if (line.size() + traits.escapes <= limit) {
        writeshownpiece(line, traits.escapes, false);
        return;
    }
    if (traits.escapes > 0) {
        escaped_.clear();
        char* const begin = escaped_.grow(line.size() + traits.escapes);
        escaped_.shrink(static_cast<std::size_t>(copyEscaped(begin, line) - begin));
        line = escaped_.view();
    }
    HeldText text{line};
    const std::uint64_t lastformfeed = traits.formfeed ? line.rfind('\f') : LongLine::none;
    writepieces(text, lastformfeed, traits.escapes > 0, isBytewise(traits, codepage), codepage);
}

// The same for a line too long to hold: its text is read again a window at a time.
void PdfWriter::writelongline(LongLine& line, const CodePage& codepage)
{
    const LineTraits& traits = line.traits();
    startline(traits.formfeed);
    numberline();
    const std::uint64_t first = settings_.keepleadingspaces ? 0 : line.firstnonspace();
    const std::uint64_t last = std::max(first, line.endnonspace());
    LongLineWindow text(line, first, last, wraplookahead(), state_.infile, longwindow_);
    // The last form feed's position in the escaped text: every escape before it adds a byte.
    const std::uint64_t lastformfeed = traits.formfeed ? line.lastformfeed() - first + line.escapesbeforeformfeed()
                                                       : LongLine::none;
    writepieces(text, lastformfeed, traits.escapes > 0, isBytewise(traits, codepage), codepage);
}

// A part of a line too long for its source to hold, in Windows-1252 and trimmed at the line's end by
// the source: the pieces it completes are written, and what follows the last of them waits for the next
// part, so that the line wraps as it would whole. A piece is cut only where more text follows it than
// the wrapping looks at.
void PdfWriter::writelinepart(std::string_view part, const LineTraits& traits)
{
    PartedLine& line = partedline_;
    if (!line.open) {
        startline(traits.formfeed);
        numberline();
        line = PartedLine{};
        styledline_ = false;
    }
    styledline_ = styledline_ || traits.styled;
    line.open = traits.continues;
    if (line.cut)
        return;  // the rest of a line cut at the margin is left out
    if (traits.escapes > 0) {
        const std::size_t kept = line.rest.size();
        line.rest.resize(kept + part.size() + traits.escapes);
        char* const begin = line.rest.data() + kept;
        line.rest.resize(kept + static_cast<std::size_t>(copyEscaped(begin, part) - begin));
    } else {
        line.rest.append(part);
    }
    line.escaped = line.escaped || traits.escapes > 0;
    shownescaped_ = line.escaped;
    if (!traits.continues)
        line.rest.resize(trimmed(line.rest, true).size());
    HeldText text{line.rest};
    const std::size_t lastformfeed = line.rest.rfind('\f');
    // Style marks take no room: a styled line's lookahead holds as many characters among them.
    const std::size_t keep = traits.continues ? wraplookahead() * (styledline_ ? styleMarkSize + 1 : 1) : 0;
    const CodePage singlebyte(CodePage::Kind::SingleByte);
    const std::int64_t truncated = truncatedlines_;
    const std::uint64_t cursor =
        writepieces(text, lastformfeed == std::string::npos ? LongLine::none : lastformfeed, line.escaped, true,
                    singlebyte, keep, line.wrapped);
    line.cut = truncatedlines_ != truncated;
    line.rest.erase(0, static_cast<std::size_t>(cursor));
    if (!traits.continues || line.cut)
        line.rest.clear();
}

// The most bytes the wrapping looks at from where a piece begins: a character of escaped text takes
// at most four bytes, and the wrapping looks at no more than the characters that fit a line and the
// line breaking's context past them, plus a byte after the last.
std::size_t PdfWriter::wraplookahead() const
{
    const std::size_t fitting = settings_.page != nullptr ? maxlinechars_ + breakContext : static_cast<std::size_t>(state_.linechars);
    return (fitting + 2) * 4;
}

// Without multi-byte characters, positions are byte offsets.
bool PdfWriter::isBytewise(const LineTraits& traits, const CodePage& codepage)
{
    return codepage.kind() == CodePage::Kind::SingleByte || !traits.highbytes;
}

// Writes a line piece by piece, cutting after the rightmost break character in the head's second half
// while more than the limit is left. escaped: the line holds escape pairs, which no cut may split.
// lastformfeed: where the last form feed lies in the text, or LongLine::none.
// keep: a part of a line that goes on stops, its last piece unwritten, where no more than keep bytes
// are left; returns where it stopped. wrapped: the line has wrapped, on from the parts before.
template <typename Text>
std::uint64_t PdfWriter::writepieces(Text& text, std::uint64_t lastformfeed, bool escaped, bool bytewise,
                                     const CodePage& codepage, std::size_t keep, bool& wrapped)
{
    DocState& s = state_;
    std::uint64_t cursor = 0;
    for (;;) {
        const std::string_view rest = text.from(cursor);
        if (keep > 0 && rest.size() <= keep)
            return cursor;
        const std::size_t end = pieceEnd(rest, 0, escaped, bytewise, codepage);
        if (end == std::string_view::npos) {
            if (keep > 0)
                return cursor;
            break;
        }
        if (settings_.page != nullptr && settings_.page->wrap == WrapMode::None) {
            // The rest of the line is left out.
            writeshownpiece(rest.substr(0, end), 0, false);
            truncatedlines_ += 1;
            return cursor + rest.size();
        }
        wrapped = true;
        writeshownpiece(rest.substr(0, end), 0, true);
        if (settings_.page != nullptr && settings_.page->wrapmarker)
            wrappedrow();
        cursor += end;
        s.pageline += 1;
        if (lastformfeed != LongLine::none && lastformfeed >= cursor)
            newpage();
        else if (s.pageline >= s.linesperpage)
            columnfull();
    }
    // The classic page counts a row more for a wrapped line than it draws, and its files keep that; the
    // default page counts the rows it draws.
    if (wrapped && settings_.page == nullptr)
        s.pageline += 1;
    writeshownpiece(text.from(cursor), 0, false);
    return cursor;
}

// Where the piece that begins at cursor ends, or npos when the rest fits on one line.
std::size_t PdfWriter::pieceEnd(std::string_view line, std::size_t cursor, bool escaped, bool bytewise,
                                const CodePage& codepage)
{
    const auto limit = static_cast<std::size_t>(state_.linechars);
    const std::string_view rest = line.substr(cursor);
    if (rest.size() <= limit)
        return std::string_view::npos;  // no more bytes than the limit: no more characters either
    if (settings_.page != nullptr) {
        const std::size_t end = widthPieceEnd(rest, escaped);
        return end == std::string_view::npos ? end : cursor + end;
    }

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

// On the default page, where the piece that begins line ends by the widths of its characters, at the
// last place before the room runs out where Unicode line breaking allows a break; spaces may hang past
// the room. npos when all of line fits. line is Windows-1252, escaped where escaped says so: an
// escaping backslash takes no room and stays with the byte it escapes.
std::size_t PdfWriter::widthPieceEnd(std::string_view line, bool escaped)
{
    const std::array<std::uint16_t, 256>& widths = settings_.page->widths;
    if (!escaped) {
        // Each byte a character: the line itself is the text line breaking looks at. The room runs out
        // at the first character that shows and passes it; spaces may hang past it.
        const auto breakAt = [&](std::size_t over) {
            if (settings_.page->wrap != WrapMode::Word)
                return over;
            const std::string_view text = line.substr(0, std::min(line.size(), over + breakContext + 1));
            const std::size_t cut = settings_.page->lastbreak(text, over);
            return cut != 0 ? cut : over;
        };
        // In a monospace font, where the fitting characters all take its width (controls take none), a count.
        const std::uint16_t width = widths[' '];
        if (uniformfit_ && line.size() > *uniformfit_
            && std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(*uniformfit_ + 1),
                           [&](char byte) { return widths[static_cast<unsigned char>(byte)] == width; })) {
            const std::size_t over = line.find_first_not_of(' ', std::max<std::size_t>(*uniformfit_, 1));
            return over == std::string_view::npos ? over : breakAt(over);
        }
        std::int64_t taken = 0;
        for (std::size_t at = 0; at < line.size(); ++at) {
            const auto byte = static_cast<unsigned char>(line[at]);
            taken += widths[byte];
            if (taken > linelimit_ && byte != ' ' && at > 0)
                return breakAt(at);
        }
        return std::string_view::npos;
    }
    piecetext_.clear();
    pieceoffsets_.clear();
    std::int64_t width = 0;
    std::size_t over = std::string_view::npos;  // the first character that does not fit
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = at;
        if (escaped && line[at] == '\\' && at + 1 < line.size())
            ++at;
        const auto byte = static_cast<unsigned char>(line[at++]);
        if (over == std::string_view::npos) {
            width += widths[byte];
            if (width > linelimit_ && byte != ' ' && !piecetext_.empty())
                over = piecetext_.size();
        }
        piecetext_ += static_cast<char>(byte);
        pieceoffsets_.push_back(start);
        // Line breaking looks a few characters past the room to tell whether a break comes before it.
        if (over != std::string_view::npos && piecetext_.size() > over + breakContext)
            break;
    }
    if (over == std::string_view::npos)
        return std::string_view::npos;
    if (settings_.page->wrap != WrapMode::Word)
        return pieceoffsets_[over];
    if (const std::size_t cut = settings_.page->lastbreak(piecetext_, over); cut != 0)
        return pieceoffsets_[cut];
    return pieceoffsets_[over];  // no break allowed: the cut falls where the room runs out
}

// The default page draws a soft hyphen only where the line breaks after it, as a hyphen (the glyph
// Windows-1252's code for it has); elsewhere it is left out. broken: the line goes on after piece.
void PdfWriter::writeshownpiece(std::string_view piece, std::size_t escapes, bool broken)
{
    if (settings_.page == nullptr || piece.find(softhyphen) == std::string_view::npos) {
        writeshown(piece, escapes);
        return;
    }
    unhyphenated_.clear();
    for (std::size_t at = 0; at < piece.size(); ++at)
        if (piece[at] != softhyphen || (broken && at + 1 == piece.size()))
            unhyphenated_ += piece[at];
    writeshown(unhyphenated_, escapes);
}

// A row of shown text: the first of its line takes the line's number, the others none.
void PdfWriter::countshownrow()
{
    if (numbernext_)
        numbernext_ = false;
    else if (numbering_)
        continuationrow();
    pagerows_ += 1;
}

// A shown-text line formatted straight into the output buffer; escapes: how many bytes of piece still
// need their escaping backslash.
void PdfWriter::writeshown(std::string_view piece, std::size_t escapes)
{
    if (styledline_ || style_ != plainStyle) {
        writestyledshown(piece, escapes);
        return;
    }
    OutputBuffer& out = state_.outbuffer;
    const std::size_t start = out.size();
    countshownrow();
    const ShownForm form{shownhead_, showntail_};
    formatShown(out.grow(form.size(piece, escapes)), form, piece, escapes, kernels());
    lineended(start, false);
}

}  // namespace brevund
