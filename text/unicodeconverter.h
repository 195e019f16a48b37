// txt2pdf's default reading: text as Linux writes it (any encoding iconv knows, LF, CR LF or CR line
// ends, tabs, indentation), drawn with the standard fonts when Windows-1252 holds every character and
// with embedded fonts otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdf/docstate.h"
#include "pdf/pagedecor.h"
#include "pdf/textarea.h"
#include "pdf/wrapmode.h"
#include "platform/platform.h"
#include "text/linepart.h"
#include "text/terminalstyle.h"

namespace brevund {

struct Census;
struct DecodeError;
class Fonts;
class RereadableFiles;
class ShapingTable;

struct ReadingOptions {
    std::string encoding;    // empty: the locale's
    int tabSize = 8;
    std::string fontFile;    // empty: the --font family through fontconfig
    bool standardFont = true;  // the --font name can name a standard font; false for a family such as "DejaVu Sans"
    bool replaceMissing = true;   // draw .notdef for characters no font has (kept in the text), not fail
    bool replaceInvalid = false;  // U+FFFD for bytes not valid in the encoding, instead of failing
    bool compress = false;        // content streams compressed with Flate
    unsigned compressThreads = 0;  // threads that compress while the text flows on; 0: none
    PageMargins margins;          // the page's margins, in points
    std::size_t linePart = defaultLinePart;  // the most bytes of a line held at once (see text/linepart.h)
    // The widths of the standard font by Windows-1252 code, in thousandths of an em; nothing for a font
    // that no standard font's metrics describe, which the text in Windows-1252 draws on the classic page.
    std::optional<std::array<std::uint16_t, 256>> standardWidths;
    PageDecor decor;              // header and footer lines, in UTF-8
    bool lineNumbers = false;     // each input line's number in a gutter
    WrapMode wrap = WrapMode::Word;
    bool wrapMarker = false;      // a grey arrow at the end of each piece a line goes on from
    int columns = 1;              // columns side by side on a page
    AnsiMode ansi = AnsiMode::Keep;  // a terminal's escape sequences: their colours and weight kept, or none
};

class UnicodeConverter {
public:
    UnicodeConverter(DocState& state, const Platform& platform) : state_(state), platform_(platform) {}

    // The conversion, with the arguments and the checks and cleanup of the classic request. Every failure
    // is shown through the message boxes; returns true only when the PDF is complete, and leaves no
    // output file of its own making otherwise. The input is read through platform's files, more than once.
    bool ConvertToPDF(const std::string& filename, const std::string& outputfile, const std::string& TextAuthor,
                      const std::string& TextCreator, const std::string& TextKeywords,
                      const std::string& TextSubject, const std::string& TextTitle, const std::string& FontName,
                      std::int16_t FontSize, std::int16_t Rotation, float pwidth, float pheight,
                      const ReadingOptions& options);

    // Several files into one document: each from a new page, with an outline entry named by the name in
    // its fields, its own decorations and line numbers. One failure fails the whole, named by its file;
    // no output is left then. Every input must be a named file.
    bool ConvertToPDF(const std::vector<std::string>& filenames, const std::vector<DecorFields>& fields,
                      const std::string& outputfile, const std::string& TextAuthor, const std::string& TextCreator,
                      const std::string& TextKeywords, const std::string& TextSubject, const std::string& TextTitle,
                      const std::string& FontName, std::int16_t FontSize, std::int16_t Rotation, float pwidth,
                      float pheight, const ReadingOptions& options);

private:
    // An input as the passes read it: through its files (which may hold a decoded copy of it), in its
    // encoding (a byte-order mark's, where it has one).
    struct InputText {
        FileSystem* files;
        std::string filename;
        std::string encoding;
    };
    void reportDecodeError(const InputText& input, const DecodeError& error);
    // Makes the input a decoded copy with U+FFFD for bytes that are not valid, and says so once; from then
    // on encoding is the copy's.
    void replaceInvalidBytes(RereadableFiles& files, const std::string& filename, std::string& encoding);
    // Fonts for every character of the text, with stand-ins for missing ones when they are to be replaced;
    // false, with the characters and their places shown, when they are missing and not to be replaced.
    // decor: the text of the pages' decorations, which the fonts must have too. rightToLeft: the text has
    // letters written from right to left, whose brackets are drawn mirrored. shaping: filled with the
    // characters drawn through shaping. bold: the bold faces, for text with bold, or nullptr.
    bool chooseFonts(Fonts& fonts, Fonts* bold, const std::vector<InputText>& inputs, const Census& census,
                     const std::string& decor, bool rightToLeft, ShapingTable& shaping);

    DocState& state_;
    const Platform& platform_;
    ReadingOptions options_;
};

}  // namespace brevund
