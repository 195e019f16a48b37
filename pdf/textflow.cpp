#include <memory>
#include <vector>

#include "pdf/bytescan.h"
#include "pdf/pdfwriter.h"
#include "pdf/replacetext.h"

namespace brevund {

namespace {

bool isBreakCharacter(char c)
{
    switch (c) {
    case '*': case '&': case '^': case '%': case '$': case '#': case ',': case '.': case ' ': case ';':
    case '<': case '=': case '>': case '[': case ']': case ')': case '}': case '!': case '"':
        return true;
    default:
        return false;
    }
}

// One character of escaped text. An escaping backslash and the character it escapes are two
// characters; in a double-byte code page a character whose trail byte 5C was doubled by the escaping
// is one character of three bytes, so the doubled byte can never be cut from it.
struct CharacterWalker {
    const CodePage& codepage;
    std::string_view text;

    std::size_t length(std::size_t at) const
    {
        const std::size_t n = codepage.charLength(text.substr(at));
        if (n == 2 && codepage.kind() == CodePage::Kind::Gbk && text[at + 1] == '\\')
            return 3;
        return n;
    }
};

// No byte above 127 and no backslash: every byte is a character of its own.
bool isPlainAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = loadWord(text.data() + i);
        if (wordHasHighByte(word) || wordHasByte(word, '\\'))
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80 || text[i] == '\\')
            return false;
    return true;
}

std::string_view trimSpaces(std::string_view text, bool keepLeading)
{
    const auto first = keepLeading ? 0 : text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void PdfWriter::writetext()
{
    DocState& s = state_;
    pagestart_.reset();
    try {
        std::unique_ptr<LineReader> owned;
        LineReader* input = s.linesource;
        if (input == nullptr) {
            owned = platform_.files.openLines(s.infile);
            input = owned.get();
        }
        pagestart_ = beginpage();
        s.pageline = -1;
        std::string line;
        while (!input->atEnd()) {
            input->readLine(line);
            s.pageline += 1;
            if (s.pageline >= s.linesperpage || line.find('\f') != std::string::npos)
                newpage();
            if (needsEscaping(line))
                line = escapePdfString(line);
            writepieces(line);
        }
        owned.reset();  // the input is closed before the last page
        closepage(pagestart_);
    } catch (const std::exception& error) {
        // Unwinding has closed the input; the open page stays unclosed.
        report(error);
    }
}

void PdfWriter::newpage()
{
    closepage(pagestart_);
    pagestart_ = beginpage();
}

// Writes one escaped input line, trimmed of spaces, as shown-text lines of at most linechars
// characters each, cutting after the rightmost break character in the head's second half.
void PdfWriter::writepieces(const std::string& escaped)
{
    DocState& s = state_;
    const std::string_view line = trimSpaces(escaped, s.keepleadingspaces);
    std::size_t lastformfeed = std::string_view::npos;
    std::size_t cursor = 0;
    bool wrapped = false;
    for (std::size_t end; (end = pieceEnd(line, cursor)) != std::string_view::npos;) {
        if (!wrapped)
            lastformfeed = line.rfind('\f');
        wrapped = true;
        writeshown(line.substr(cursor, end - cursor));
        cursor = end;
        s.pageline += 1;
        if (s.pageline >= s.linesperpage || (lastformfeed != std::string_view::npos && lastformfeed >= cursor))
            newpage();
    }
    if (wrapped)
        s.pageline += 1;
    writeshown(line.substr(cursor));
}

// Where the piece that begins at cursor ends, or npos when the rest fits on one line.
std::size_t PdfWriter::pieceEnd(std::string_view line, std::size_t cursor)
{
    const auto limit = static_cast<std::size_t>(state_.linechars);
    const std::string_view rest = line.substr(cursor);
    if (rest.size() <= limit)
        return std::string_view::npos;  // no more bytes than the limit: no more characters either

    // Plain ASCII without escapes: a character is a byte.
    if (isPlainAscii(rest.substr(0, limit + 1))) {
        for (std::size_t position = limit; position >= limit / 2 && position >= 1; --position)
            if (isBreakCharacter(rest[position - 1]))
                return cursor + position;
        return cursor + limit;
    }

    const CharacterWalker walker{platform_.codepage, line};
    std::vector<std::size_t>& bounds = bounds_;  // bounds[k]: where character k + 1 of the rest begins
    std::vector<char>& escapes = escapes_;       // escapes[k]: character k + 1 is an escaping backslash
    bounds.clear();
    escapes.clear();
    std::size_t at = cursor;
    bool partner = false;  // the next character is the one an escaping backslash escapes
    while (at < line.size() && bounds.size() <= limit) {
        bounds.push_back(at);
        const bool escaping = !partner && line[at] == '\\';
        escapes.push_back(escaping);
        partner = escaping;
        at += escaping ? 1 : walker.length(at);
    }
    if (bounds.size() <= limit)
        return std::string_view::npos;

    for (std::size_t position = limit; position >= limit / 2 && position >= 1; --position) {
        const std::size_t start = bounds[position - 1];
        if (bounds[position] - start == 1 && isBreakCharacter(line[start]))
            return bounds[position];
    }
    // A cut without a break character keeps an escape pair whole.
    return bounds[escapes[limit - 1] ? limit - 1 : limit];
}

void PdfWriter::writeshown(std::string_view piece)
{
    // The CR LF inside the string is part of every shown text.
    shownline_.assign("T* (");
    shownline_.append(piece);
    shownline_.append("\r\n) Tj");
    writeline(shownline_);
}

}  // namespace brevund
