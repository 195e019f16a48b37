// The lines of a text file as Linux writes it: decoded to UTF-8, ending at LF, CR LF or CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/linepart.h"
#include "text/rawlines.h"
#include "text/terminalstyle.h"

namespace brevund {

// The reading's treatment of one line: composed (NFC) unless compose is false, tabs expanded to the next multiple of
// tabSize columns (a wide East Asian character takes two), spaces at its end trimmed. Indentation stays.
void prepareLine(std::string& line, int tabSize, bool compose = true);

// The length of line without the spaces at its end.
inline std::size_t lengthWithoutEndSpaces(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

// The same for a part of a line that goes on (see text/linepart.h), which starts at column and keeps
// the spaces at its end; returns the column after it.
std::size_t preparePart(std::string& part, int tabSize, bool compose, std::size_t column);

// Characters that composition leaves as they are and that compose with nothing before them: all
// below U+0300, Greek (but three signs that become others), Cyrillic (but its combining marks),
// Windows-1252's punctuation, euro and trade mark sign, the common CJK ideographs and the Hangul
// syllables. A line of these alone is composed already, and converts without opening the
// normaliser's libraries.
inline bool composedAlready(char32_t c)
{
    return c < 0x300 || (c >= 0x370 && c <= 0x3FF && c != 0x374 && c != 0x37E && c != 0x387) || (c >= 0x400 && c <= 0x482)
           || (c >= 0x48A && c <= 0x52F) || (c >= 0x2010 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0) || c == 0x2122
           || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

// Composes decomposed characters (NFC) where the line needs it; true when that changed it.
bool composeLine(std::string& line);

// True for characters that take two columns of a terminal: CJK ideographs, kana, Hangul, full-width forms.
bool isWide(char32_t c);

// True for the combining marks that sit on the character before them and take no column of their own.
bool isCombiningMark(char32_t c);

// The columns c takes on a monospace grid: 2 for a wide character, 0 for a combining mark, else 1.
inline std::int32_t columns(char32_t c)
{
    if (c < 0x300)
        return 1;  // Latin and every other character before the first combining marks
    if (c < 0x1100)  // Greek, Cyrillic and the other alphabets before the first wide characters
        return c <= 0x36F || (c >= 0x483 && c <= 0x489) ? 0 : 1;
    if (c >= 0x4E00 && c <= 0x9FFF)
        return 2;  // the common CJK ideographs
    return isWide(c) ? 2 : isCombiningMark(c) ? 0 : 1;
}

// A line that comes in parts (see text/linepart.h), prepared part by part as the whole line would be:
// tab stops go on from where the part before ended, and only the line's end loses its spaces.
class LineInParts {
public:
    bool open() const { return open_; }  // a part came, and the line goes on
    // Prepares the next part, or with continues false the last; styler rewrites a terminal's controls
    // first, holding one that a part ends inside for the next. True where the part holds style marks.
    bool prepare(std::string& part, bool continues, int tabSize, bool compose, TerminalStyler& styler)
    {
        styler.takeHeld(part);
        if (continues)
            styler.holdUnfinished(part);
        const bool styled = styler.restyle(part);
        column_ = preparePart(part, tabSize, compose, column_);
        open_ = continues;
        if (!continues) {
            part.resize(lengthWithoutEndSpaces(part));
            column_ = 0;
        }
        return styled;
    }

private:
    bool open_ = false;
    std::size_t column_ = 0;  // where the next part starts
};

// RawLines, each prepared for the page; compose may be false for a text known to be composed. A line
// too long to hold comes in parts (see text/linepart.h).
class TextLines {
public:
    TextLines(FileSystem& files, const std::string& path, const std::string& encoding, int tabSize,
              bool compose = true, std::size_t partSize = defaultLinePart, AnsiMode ansi = AnsiMode::Keep)
        : raw_(files, path, encoding), tabSize_(tabSize), compose_(compose), styler_(ansi)
    {
        raw_.holdAtMost(partSize);
    }
    // continues: line is a part of one that goes on in the next.
    bool next(std::string& line, bool& continues)
    {
        std::string_view view;
        LineFindings findings;
        if (!raw_.next(view, findings))
            return false;
        continues = findings.traits.continues;
        if (continues || parted_.open()) {
            line.assign(view);
            parted_.prepare(line, continues, tabSize_, compose_, styler_);
        } else if (findings.traits.highbytes || findings.tabs) {
            line.assign(view);
            if (findings.tabs)
                styler_.restyle(line);  // BS and ESC stop the scan as tabs do
            prepareLine(line, tabSize_, compose_);
        } else {
            line.assign(view.substr(0, lengthWithoutEndSpaces(view)));  // ASCII without tabs: composed, nothing to expand
        }
        return true;
    }

private:
    RawLines raw_;
    int tabSize_;
    bool compose_;
    LineInParts parted_;
    TerminalStyler styler_;
};

}  // namespace brevund
