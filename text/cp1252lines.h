// The prepared lines of a text whose every character is in Windows-1252, handed to the classic text
// flow as it reads them: one byte a character. Optimistic, they are of a text not yet looked at: they
// end early, interrupted, at the first line with a character beyond Windows-1252 or bytes that are
// not valid, and tell whether a character added to /WinAnsiEncoding in PDF 1.3 came before.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pdf/linesource.h"
#include "pdf/utf8.h"
#include "text/cp1252.h"
#include "text/census.h"
#include "text/decoder.h"
#include "text/lines.h"

namespace brevund {

// The lines' own buffer lets the one-pass conversion read on past their ends.
static_assert(RawLines::slack >= cp1252Slack);

class Cp1252Lines : public LineSource {
public:
    // Known: every character is in Windows-1252, and any other becomes '?'. Census: a census found every
    // character in Windows-1252, so another one means the file changed since (InputChanged). Unknown:
    // not looked at yet; the lines end, interrupted, at the first other character.
    enum class Text { Known, Census, Unknown };

    // compose: composition (NFC) changes some line; an unknown text is composed wherever it may.
    // isa and walk: the kernels and how the batch lane finds its lines (see RawLines).
    Cp1252Lines(FileSystem& files, const std::string& path, const std::string& encoding, int tabSize, bool compose,
                Text text = Text::Known, Isa isa = programIsa(), LineWalk walk = LineWalk::Fastest)
        : raw_(files, path, encoding, isa, walk), path_(path), tabSize_(tabSize), compose_(compose || text == Text::Unknown),
          optimistic_(text == Text::Unknown), census_(text == Text::Census), kernels_(kernelsOf(isa)),
          convertedLister_(walksMasked(kernels_, walk) ? kernels_.listConvertedLines : nullptr)
    {
    }

    // How a terminal's escape sequences are read (text/terminalstyle.h). bold: the prolog has a bold
    // face for the style marks; an unknown text without one ends, interrupted, at the first line that
    // holds BS or ESC, so that the reading that starts over can give it one.
    void styleTerminal(AnsiMode ansi, bool bold)
    {
        styler_ = TerminalStyler(ansi);
        bold_ = bold;
    }
    // A line with BS or ESC came.
    bool styled() const { return styled_; }

    // A line longer than part bytes comes in parts (see text/linepart.h); the default is defaultLinePart.
    void holdAtMost(std::size_t part) { raw_.holdAtMost(part); }

    // The lines ended early: the text is not Windows-1252 alone, or not valid. Only for an unknown text.
    bool interrupted() const { return interrupted_; }
    // A line given held €, Ž or ž. Only for an unknown text; a known one's census tells.
    bool addedInPdf13() const { return addedInPdf13_; }

    bool nextline(std::string_view& line, LineTraits& traits) override
    {
        if (!optimistic_)
            return take(line, traits);
        if (interrupted_)
            return false;
        try {
            return take(line, traits);
        } catch (const DecodeError&) {
            interrupted_ = true;  // the reading that starts over reports it, where it stands
            return false;
        }
    }

    // The lines nextline would give as they stand, ASCII from the lines' buffer and the rest from the
    // stretch, while they end in what is read, hold no tab or form feed and fit widest with their escapes.
    std::size_t ordinarylines(OrdinaryLine* lines, std::size_t count, std::size_t widest) override
    {
        if (!optimistic_)
            return takeOrdinary(lines, count, widest);
        if (interrupted_)
            return 0;
        try {
            return takeOrdinary(lines, count, widest);
        } catch (const DecodeError&) {
            interrupted_ = true;
            return 0;
        }
    }

    CodePage codepage() const override { return CodePage(CodePage::Kind::SingleByte); }

private:
    bool take(std::string_view& line, LineTraits& traits)
    {
        LineFindings findings;
        if (!raw_.nextUnchecked(line, findings))
            return false;
        if (findings.traits.continues || parted_.open())
            return takePart(line, traits, findings);
        const std::uint64_t at = raw_.position(line);
        if (!findings.traits.highbytes && !findings.tabs) {
            // ASCII without tabs is composed and Windows-1252 already: it goes as it stands in the
            // buffer, its traits those of the scan (the spaces trimmed from its end have none).
            follow(at, line.size());
            line = line.substr(0, lengthWithoutEndSpaces(line));
            traits = findings.traits;
            return true;
        }
        // A line of Windows-1252 characters alone needs no composing: it comes checked and converted
        // from the stretch. Its traits are those of the scan too: the escapes and form feeds are
        // ASCII, which stays as it was, and each character beyond ASCII becomes a byte above 127.
        const std::optional<std::string_view> converted = convertedLine(line, at, findings.trailing, true);
        if (converted)
            follow(at, line.size(), converted->size());
        if (converted && !findings.tabs) {
            line = converted->substr(0, lengthWithoutEndSpaces(*converted));
            traits = findings.traits;
            return true;
        }
        if (!converted)
            raw_.check(line);
        line_.assign(line);
        // BS and ESC stop the scan as tabs do.
        const bool styled = findings.tabs && styler_.restyle(line_);
        if (styled && !noteStyled())
            return false;
        prepareLine(line_, tabSize_, compose_ && !converted);
        if (!givePrepared(line, traits, !converted))
            return false;
        traits.styled = styled;
        return true;
    }

    // A line with style marks came: false where an unknown text ends there, for want of a bold face.
    bool noteStyled()
    {
        styled_ = true;
        if (optimistic_ && !bold_) {
            interrupted_ = true;
            return false;
        }
        return true;
    }

    // line_, prepared, as Windows-1252. unchecked: it may hold characters beyond Windows-1252, which
    // end an optimistic text and were never seen by a census.
    bool givePrepared(std::string_view& line, LineTraits& traits, bool unchecked)
    {
        if ((optimistic_ || census_) && unchecked && !holdsCp1252Only(line_)) {
            // The census saw nothing else: what is there now came after it.
            if (census_)
                throw InputChanged(path_);
            interrupted_ = true;
            return false;
        }
        toCp1252(line_);
        line = line_;
        traits = traitsOf(line);
        return true;
    }

    // A part of a line too long to hold (see text/linepart.h), or the last of them: prepared from the
    // column where the part before ended, and trimmed only at the line's end. The parts' traits say
    // that the line goes on, so that the text flow wraps them as one line.
    bool takePart(std::string_view& line, LineTraits& traits, const LineFindings& findings)
    {
        const bool continues = findings.traits.continues;
        if (findings.traits.highbytes)
            raw_.check(line);
        line_.assign(line);
        const bool styled = parted_.prepare(line_, continues, tabSize_, compose_, styler_);
        if (styled && !noteStyled())
            return false;
        if (!givePrepared(line, traits, findings.traits.highbytes))
            return false;
        traits.continues = continues;
        traits.styled = styled;
        return true;
    }

    // True where every character of the composed UTF-8 line is in Windows-1252; notes €, Ž and ž.
    bool holdsCp1252Only(const std::string& text)
    {
        for (std::size_t at = 0; at < text.size();) {
            if (static_cast<unsigned char>(text[at]) < 0x80) {
                ++at;
                continue;
            }
            const char32_t c = nextCodePoint(text, at);
            if (!cp1252Byte(c))
                return false;
            addedInPdf13_ = addedInPdf13_ || brevund::addedInPdf13(c);
        }
        return true;
    }

    std::size_t takeOrdinary(OrdinaryLine* lines, std::size_t count, std::size_t widest)
    {
        std::size_t given = 0;
        bool fromStretch = false;  // a line given points into the stretch, which then must not start anew
        std::string_view line;
        BatchFindings findings;
        raw_.startBatch();
        while (given < count && raw_.nextBatched(line, findings)) {
            const std::uint64_t at = raw_.position(line);
            std::string_view text = line;
            // Where the stretch is converted, its lines are walked there: matching each line found in
            // the bytes read into the stretch would look at every byte twice.
            if (convertedLister_ != nullptr && (findings.highbytes || stretchAt(at))) {
                if (!stretchAt(at) && (fromStretch || !startStretch(line, at)))
                    break;
                return given + takeConverted(lines + given, count - given, widest);
            }
            if (findings.highbytes) {
                const std::optional<std::string_view> converted = convertedLine(line, at, findings.trailing, !fromStretch);
                if (!converted || holdsSoftHyphen(*converted))
                    break;
                text = *converted;
            }
            const std::size_t convertedLength = text.size();
            // The flow trims the end spaces itself: they are trimmed here only where the line does not fit with them.
            if (text.size() + findings.escapes > widest) {
                text = text.substr(0, lengthWithoutEndSpaces(text));
                if (text.size() + findings.escapes > widest)
                    break;
            }
            follow(at, line.size(), convertedLength);
            fromStretch = fromStretch || findings.highbytes;
            raw_.takeBatched(line);
            lines[given++] = OrdinaryLine{text, findings.escapes};
        }
        return given;
    }

    // The line at at in Windows-1252, from the stretch of whole lines converted in one go from the
    // first line that needed it to the end of the bytes read; a new stretch starts with this line
    // where the stretch does not reach it. Nothing where the line is not whole, valid Windows-1252.
    // trailing: the line's bytes 80 to BF, which the conversion drops (a character of two bytes or
    // three becomes one), so that the converted line's length is known without a search. mayStart:
    // whether the stretch may start anew, which overwrites the lines converted before. The stretch
    // moves on past the line through follow.
    std::optional<std::string_view> convertedLine(std::string_view line, std::uint64_t at, std::size_t trailing,
                                                  bool mayStart)
    {
        if (!stretchAt(at) && (!mayStart || !startStretch(line, at)))
            return std::nullopt;
        const std::size_t length = line.size() - trailing;
        if (length >= end_ - begin_ || (converted_[begin_ + length] != '\r' && converted_[begin_ + length] != '\n')) {
            begin_ = end_;  // out of step with the lines, which no line can be: the slow way, then a new stretch
            return std::nullopt;
        }
        return std::string_view(converted_.data() + begin_, length);
    }

    // A soft hyphen is drawn only where the line breaks after it, which the writer's way for lines that
    // fit does not look for: a line of the stretch that holds one goes the way of lines to wrap.
    bool holdsSoftHyphen(std::string_view converted) const
    {
        return softHyphens_ && converted.find(softHyphen) != std::string_view::npos;
    }
    static constexpr char softHyphen = '\xAD';

    // Whether the stretch holds the line at at, its next.
    bool stretchAt(std::uint64_t at) const { return at == rawAt_ && begin_ != end_; }

    // Converts the bytes read from line, at at, on: the new stretch. False where it holds no whole line.
    bool startStretch(std::string_view line, std::uint64_t at)
    {
        const std::string_view rest = raw_.buffered(line);
        if (converted_.size() < rest.size() + cp1252Slack)
            converted_.resize(rest.size() + cp1252Slack);
        const Cp1252Stretch stretch = kernels_.utf8ToCp1252(rest, converted_.data());
        // Every character of the stretch is given, unless the lines end interrupted.
        addedInPdf13_ = addedInPdf13_ || stretch.addedInPdf13;
        softHyphens_ = std::string_view(converted_.data(), stretch.written).find(softHyphen) != std::string_view::npos;
        const std::size_t lastEnd = std::string_view(converted_.data(), stretch.written).find_last_of("\r\n");
        rawAt_ = at;
        begin_ = 0;
        end_ = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
        convertedWalk_.reset();
        return end_ != 0;
    }

    // The ordinary lines of the stretch from its next on, walked in the stretch; the bytes read move
    // on past them, each line's UTF-8 longer than it by the bytes its findings count as trailing.
    std::size_t takeConverted(OrdinaryLine* lines, std::size_t count, std::size_t widest)
    {
        // A walk that took a whole batch goes on with the next, so that its stretches of masks stay long.
        if (!convertedWalk_ || walkNext_ != begin_) {
            convertedWalk_.emplace(convertedLister_, std::string_view(converted_.data() + begin_, end_ - begin_));
            walkFrom_ = begin_;
        }
        MaskedLinesOf<ConvertedLines>& ends = *convertedWalk_;
        const std::string_view block(converted_.data() + walkFrom_, end_ - walkFrom_);
        std::size_t given = 0;
        std::size_t from = begin_ - walkFrom_;  // the next line's start in block
        std::uint64_t rawFrom = rawAt_;
        bool lfDropped = false;
        while (given < count) {
            BatchFindings findings;
            std::size_t end = ends.next(findings);
            if (end + 1 == from)
                end = ends.next(findings);  // the LF of a CR LF, where the masks did not hold the CR (nothing comes between)
            if (end == block.size() || stopsBatch(block[end])) {
                convertedWalk_.reset();  // it went past the line it stopped at
                break;
            }
            const std::string_view whole = block.substr(from, end - from);
            if (holdsSoftHyphen(whole)) {
                convertedWalk_.reset();
                break;
            }
            std::string_view text = whole;
            if (text.size() + findings.escapes > widest) {
                text = text.substr(0, lengthWithoutEndSpaces(text));
                if (text.size() + findings.escapes > widest) {
                    convertedWalk_.reset();
                    break;
                }
            }
            const bool crLf = block[end] == '\r' && end + 1 < block.size() && block[end + 1] == '\n';
            from = end + (crLf ? 2 : 1);
            rawFrom += whole.size() + findings.trailing + (crLf ? 2 : 1);
            lfDropped = block[end] == '\r' && !crLf;
            lines[given++] = OrdinaryLine{text, findings.escapes};
        }
        if (given == 0)
            return 0;
        begin_ = walkFrom_ + from;
        walkNext_ = begin_;
        rawAt_ = rawFrom;
        // A CR last in the stretch may yet have its LF in the bytes to come, which the bytes read pass over.
        raw_.takeBatchedTo(rawFrom, lfDropped && begin_ == end_);
        return given;
    }

    // Moves the stretch on past the line at at, of length bytes there and convertedLength in the
    // stretch, where the stretch holds it; the same line end follows in both.
    void follow(std::uint64_t at, std::size_t length, std::size_t convertedLength)
    {
        if (at != rawAt_ || begin_ == end_)
            return;
        // A CR last in the stretch may yet have its LF in the bytes to come: the stretch ends with it,
        // and where the next line starts after that LF, its position starts a new stretch.
        const std::size_t lineEnd = begin_ + convertedLength;
        if (lineEnd >= end_) {
            begin_ = end_;
            return;
        }
        const bool crLf = converted_[lineEnd] == '\r' && lineEnd + 1 < end_ && converted_[lineEnd + 1] == '\n';
        const std::size_t ending = crLf ? 2 : 1;
        rawAt_ = at + length + ending;
        begin_ = lineEnd + ending;
    }
    void follow(std::uint64_t at, std::size_t length) { follow(at, length, length); }

    RawLines raw_;
    std::string path_;
    int tabSize_;
    bool compose_;
    bool optimistic_;
    bool census_;
    const Kernels& kernels_;
    StretchLister<ConvertedLines> convertedLister_;  // the walk through the stretch; nullptr where lines are matched into it
    bool interrupted_ = false;
    bool addedInPdf13_ = false;
    bool softHyphens_ = false;  // the stretch holds a soft hyphen
    bool bold_ = false;
    bool styled_ = false;
    TerminalStyler styler_;
    std::string line_;
    LineInParts parted_;  // a line too long to hold, as its parts come
    std::vector<char> converted_;  // the stretch of converted lines
    std::optional<MaskedLinesOf<ConvertedLines>> convertedWalk_;  // the walk of the last batch, from walkFrom_
    std::size_t walkFrom_ = 0;
    std::size_t walkNext_ = 0;  // where that walk's next line begins
    std::uint64_t rawAt_ = 0;      // where the line at begin_ starts in the text
    std::size_t begin_ = 0;        // the next line's start in converted_
    std::size_t end_ = 0;          // the end of the whole lines in converted_
};

}  // namespace brevund
