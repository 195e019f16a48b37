// The stages of the PDF writer. Each works on one DocState and writes only through writeline.
//
// writeprolog, beginpage, endpage, writetext and endpdf report every error raised within them
// through the message boxes, mark the conversion as failed and return normally, keeping what they
// wrote. initlayout and writeheader let their errors through to the conversion request.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/docstate.h"
#include "pdf/flate.h"
#include "pdf/linesource.h"
#include "pdf/longlinewindow.h"
#include "pdf/numbertext.h"
#include "pdf/pagedecor.h"
#include "pdf/pagetemplate.h"
#include "pdf/streampipeline.h"
#include "pdf/stylemark.h"
#include "pdf/textarea.h"
#include "pdf/textroom.h"
#include "pdf/wrapmode.h"
#include "platform/platform.h"

namespace brevund {

// The default reading's page: the text inside margins (pdf/textarea.h), lines wrapped by the widths
// of their glyphs where Unicode line breaking allows, the page number centred, every stream keyword
// followed by CR LF, and no line end inside the shown strings.
struct DefaultPage {
    PageMargins margins;
    std::array<std::uint16_t, 256> widths{};  // the font's, by Windows-1252 code, in thousandths of an em
    // The last place at or before limit where text (Windows-1252) may break, by Unicode line breaking:
    // a break there puts text[limit] first on the next line. 0 where there is none.
    std::function<std::size_t(std::string_view text, std::size_t limit)> lastbreak;
    // Header and footer lines; nullptr or none: the page number alone.
    const PageDecor* decor = nullptr;
    // Each input line's number in a grey gutter left of the text, right-aligned: room for numberdigits
    // digits of numberwidth thousandths of the size, and one more between number and text. 0: none.
    std::size_t numberdigits = 0;
    std::int32_t numberwidth = 0;
    WrapMode wrap = WrapMode::Word;
    std::int32_t columns = 1;  // the text in this many columns side by side, each filled before the next
    bool wrapmarker = false;  // a grey hooked arrow at the right end of every piece a line goes on from
};

// Choices of the text flow beyond the layout.
struct WriterSettings {
    bool keepleadingspaces = false;  // trailing spaces are trimmed either way
    bool compress = false;           // content streams compressed with Flate
    // libdeflate's level, 1 to 12. 4 is within 3% of the ratio of zlib's default level in less than half
    // of its time; 1 takes half of 4's time for a tenth more bytes.
    int compressionlevel = 4;
    const DefaultPage* page = nullptr;  // nullptr: the classic page
    // Threads that compress the default page's streams while the text flows on; 0: each stream is
    // compressed in place when its page ends. The bytes are the same either way.
    unsigned compressthreads = 0;
};

class PdfWriter {
public:
    PdfWriter(DocState& state, const Platform& platform, WriterSettings settings = {})
        : state_(state), platform_(platform), settings_(settings),
          shownhead_("T* ("), showntail_(settings.page != nullptr ? ") Tj\r" : "\r\n) Tj\r")
    {
    }

    // Page metrics, font, counters and an empty output buffer. Throws on a size of 0, on results
    // that do not fit 32 bits, and on a page too narrow for two characters a line.
    void initlayout(const std::string& FontName, std::int16_t FontSize, std::int16_t Rotation,
                    float pwidth, float pheight);

    // Buffers line and its carriage return; appends the buffer to the output once it holds more than
    // 32000 characters, and at the final line. A failed write-out is remembered, never thrown.
    void writeline(std::string_view line, bool final = false);

    // Opens the output into path before anything is written: a new file beside an old one, which
    // stays as it was until closeoutput puts the complete document in its place. Throws what
    // FileSystem::openOutput throws. Without it, the first write-out opens outfile.
    void openoutput(const std::string& path);
    // The output open now, or nullptr.
    OutputFile* output() const { return output_.get(); }
    // Closes the output. A complete document is put in place of the old file; a failure to close or
    // to put it there is remembered like a failed write-out. An incomplete one is dropped: a new
    // file goes, an old one stays.
    void closeoutput(bool complete);

    void writeheader();
    void writeprolog();
    // The document information dictionary, the first object of every file.
    void writeinfo();

    // Writes the Page object and the head of its content stream; returns the stream start,
    // or nothing when it failed.
    std::optional<std::int64_t> beginpage();
    void endpage(std::int64_t streamstart);
    // The page number at the foot, then endpage. Throws when the page's beginpage had failed.
    void closepage(std::optional<std::int64_t> streamstart);

    // The text flow over the lines of infile, read as they are.
    void writetext();
    // The text flow over the lines of another source (the same pages, escaping and wrapping).
    void writetext(LineSource& source);
    void endpdf();

    // The header and footer of every page since the last call, each its page's second content stream,
    // now that the pages are counted: text draws their words in the flow's fonts.
    void writedecorations(DecorText& text);
    // The same in the standard font of the page's widths.
    void writedecorations();
    // Pages carry header or footer lines; the page number is then the footer's to draw.
    bool decorated() const { return settings_.page != nullptr && settings_.page->decor != nullptr && settings_.page->decor->any(); }
    bool drawsPageNumber() const { return !decorated() || !settings_.page->decor->footer; }

    // Input lines are numbered in a gutter: a column of grey numbers drawn at each page's end, a number
    // on each row that begins an input line. Rows come from the flows as they write them.
    bool numbered() const { return numbering_; }
    // The row written next on the open page holds a wrapped line's later piece: it gets no number.
    void continuationrow() { continuations_.push_back(pagerows_); }
    void rowwritten() { pagerows_ += 1; }
    WrapMode wrap() const { return settings_.page != nullptr ? settings_.page->wrap : WrapMode::Word; }
    bool wrapmarkers() const { return settings_.page != nullptr && settings_.page->wrapmarker; }
    // The row just written ends a piece its line goes on from.
    void wrappedrow() { wrappedrows_.push_back(pagerows_ - 1); }
    // The run from from to to (thousandths of the size from the start of the row being written) is
    // underlined in style's colour: a rule drawn with the column's wrap markers.
    void underline(std::int64_t from, std::int64_t to, TextStyle style);
    // The open column's underlines, between two text objects. Before the column or page is closed.
    void writeunderlines();
    // The lines cut short by Wrap::None so far.
    std::int64_t truncatedlines() const { return truncatedlines_; }
    // The room a wrap marker takes at the right of the text, in thousandths of the size.
    static constexpr std::int64_t wrapMarkerRoom = 800;
    // The open page's wrap markers, between two text objects. Before the page is closed.
    void writewrapmarkers();
    // The open column is full: true when the text goes on in the next column of the page, which is
    // then open (its line numbers and wrap markers written first, through digits and selectfont as
    // writelinenumbers takes them); false on the page's last column.
    bool nextcolumn(const std::array<std::string, 10>& digits, std::string_view selectfont);
    // The room between two columns, in thousandths of the size.
    static constexpr std::int64_t columnGap = 2000;
    // The next input line is a new file's first: numbers start again from 1.
    void restartlinenumbers() { linenumber_ = 0; }
    // The digits of the standard fonts: their own codes.
    static const std::array<std::string, 10>& standardDigits();
    // The open page's numbers, in the text object, each digit as digits has it in the font selectfont
    // selects (nothing: the open one). Before the page is closed.
    void writelinenumbers(const std::array<std::string, 10>& digits, std::string_view selectfont);

    // The default page's number centred at its foot (pdf/textarea.h), the same for every reading's flow.
    Fixed4 footerx(std::size_t digits, std::int32_t digitwidth) const;
    Fixed4 footery() const { return footery_; }
    // The room of a line on the default page, in thousandths of the font size.
    std::int64_t linelimit() const { return linelimit_; }

private:
    // Several output lines, each with its CR, formatted together from texts and integers and then
    // buffered as writeline buffers them one by one: a write-out comes after the same line.
    template <typename... Parts>
    void writelines(const Parts&... parts)
    {
        TextRoom<linesRoom> room;
        room.putAll(parts...);
        appendlines(room.text());
    }
    static constexpr std::size_t linesRoom = 512;  // the longest lines of a page formatted together
    // Entries formatted a room at a time: fill(room) formats what fits and says whether more are to
    // come; take(text) buffers each room. What was formatted before an error is taken too, so the
    // buffer ends where formatting one entry at a time would have ended it.
    template <std::size_t Capacity, typename Fill, typename Take>
    static void inbatches(Fill fill, Take take)
    {
        for (bool more = true; more;) {
            TextRoom<Capacity> batch;
            try {
                more = fill(batch);
            } catch (const std::exception&) {
                take(batch.text());
                throw;
            }
            take(batch.text());
        }
    }
    void appendlines(std::string_view lines);

    // The line from start on is in the buffer: adds its CR and writes out when due. Every line of a
    // page's content stream ("BT" in beginpage to "ET" in endpage) passes here or through
    // lineended, so that is where a stage that compresses the stream would collect its data
    // instead of the output buffer.
    void endline(std::size_t start, bool final)
    {
        // Every line ends with a carriage return alone.
        state_.outbuffer += '\r';
        lineended(start, final);
    }
    // The same for a line whose CR is in the buffer already: counts its bytes, and writes out when due.
    void lineended(std::size_t start, bool final)
    {
        // filepos counts bytes, the buffer limit characters; a character takes at least one byte, so
        // a buffer of no more bytes than the limit is within it.
        state_.filepos += static_cast<std::int64_t>(state_.outbuffer.size() - start);
        // A stream held for compression is written out only once it is compressed.
        if (final || (!heldstream_ && state_.outbuffer.size() > static_cast<std::size_t>(chunkLimit) && bufferPassesLimit()))
            flush();
    }
    static constexpr std::int64_t chunkLimit = 32000;  // characters buffered before a write-out
    void compressstream();  // the held stream data, up to the "ET" line just written, compressed in place
    void submitchunk();     // the buffer to the pipeline, with the streams in it
    void holdpipelined(const StreamPipeline::Stream& stream);  // a page's stream, ended, for the next chunk
    void writeready(std::size_t inflight);  // the pipeline's finished chunks to the file
    void finishpipeline();  // every chunk written, and the positions taken moved to the file's
    void writeout(OutputBuffer& bytes);
    bool bufferPassesLimit();
    void flush();  // writes out whatever is buffered, whatever its size
    void report(const std::exception& error);
    std::string propertyString(const std::string& text) const;
    void startline(bool formfeed);
    void columnfull();  // the next column, or a new page after the last
    void writeordinarylines(LineSource& source, const CodePage& codepage);
    void writeinputline(std::string_view line, const LineTraits& traits, const CodePage& codepage);
    void writelongline(LongLine& line, const CodePage& codepage);
    void writelinepart(std::string_view part, const LineTraits& traits);
    std::size_t wraplookahead() const;
    static bool isBytewise(const LineTraits& traits, const CodePage& codepage);
    template <typename Text>
    void writepieces(Text& text, std::uint64_t lastformfeed, bool escaped, bool bytewise, const CodePage& codepage)
    {
        bool wrapped = false;
        writepieces(text, lastformfeed, escaped, bytewise, codepage, 0, wrapped);
    }
    template <typename Text>
    std::uint64_t writepieces(Text& text, std::uint64_t lastformfeed, bool escaped, bool bytewise,
                              const CodePage& codepage, std::size_t keep, bool& wrapped);
    std::size_t pieceEnd(std::string_view line, std::size_t cursor, bool escaped, bool bytewise,
                         const CodePage& codepage);
    std::size_t widthPieceEnd(std::string_view line, bool escaped);
    void layoutdefaultpage();
    void writeshown(std::string_view piece, std::size_t escapes);
    void countshownrow();
    void writeshownpiece(std::string_view piece, std::size_t escapes, bool broken);
    static constexpr char softhyphen = '\xAD';  // in Windows-1252
    void writestyledshown(std::string_view piece, std::size_t escapes);
    void numberline() { numbernext_ = numbering_; }  // the next piece begins an input line
    void newpage();
    void writexrefentries();
    std::int64_t writeoutline();
    void writekids();

    DocState& state_;
    const Platform& platform_;
    WriterSettings settings_;
    std::unique_ptr<PendingOutput> output_;  // open from openoutput or the first write-out to closeoutput
    // With compression, a page's stream data stays in the buffer from here on until it is compressed.
    std::optional<std::size_t> heldstream_;
    // Where a held stream's length is to be written in its own dictionary: a placeholder of lengthroom
    // characters, in the buffer, replaced by the digits once the stream is compressed.
    std::optional<std::size_t> heldlength_;
    static constexpr std::size_t lengthroom = 10;
    // The default page's streams compressed on other threads: positions are taken in the uncompressed
    // output until the pipeline is finished, and the buffer goes to it in chunks of whole pages.
    std::unique_ptr<StreamPipeline> pipeline_;
    std::vector<StreamPipeline::Stream> chunkstreams_;
    static constexpr std::size_t pipelinechunk = 256 * 1024;
    std::unique_ptr<FlateCompressor> compressor_;
    std::string compressed_;
    std::optional<std::int64_t> pagestart_;  // stream start of the open page, while the text flows
    OutputBuffer escaped_;                   // reused for an escaped line that has to be wrapped
    std::string unhyphenated_;               // reused for a piece without the soft hyphens it does not draw
    LongLineWindow::Buffers longwindow_;     // reused by the lines too long to hold
    // A line that comes in parts: the escaped text after the last piece written, whether escape pairs
    // are among it, and whether the line has wrapped.
    struct PartedLine {
        bool open = false;  // its first row is begun, and more of it is to come
        std::string rest;
        bool escaped = false;
        bool wrapped = false;
        bool cut = false;  // cut at the margin: the rest is left out
    } partedline_;
    std::array<OrdinaryLine, 64> ordinary_;  // a batch of lines that go out as they are
    PageTemplate pagetemplate_;              // the pieces of a page's lines common to all pages
    // A shown-text line is head, the text, tail: with a CR LF inside the string on the classic page.
    std::string_view shownhead_;
    std::string_view showntail_;
    // The default page's measures: the room of a line in thousandths of an em, the most characters that
    // room can take, and the page number's baseline.
    std::int64_t linelimit_ = 0;
    std::size_t maxlinechars_ = 0;
    std::optional<std::size_t> uniformfit_;  // the characters a line takes where every one is as wide
    Fixed4 footery_;
    TextArea area_;                   // the default page's text area
    std::int64_t decoratedpages_ = 0;  // pages whose decorations are written
    bool numbering_ = false;
    std::int32_t column_ = 0;      // the open column, from 0
    Fixed4 columnstep_;            // from one column's start to the next's
    Fixed4 columnwidth_;
    std::int64_t linenumber_ = 0;      // the last input line numbered
    bool numbernext_ = false;          // the next shown piece begins an input line
    std::int64_t pagerows_ = 0;        // rows written on the open page
    std::vector<std::int64_t> continuations_;  // the open page's rows that begin no input line, ascending
    std::vector<std::int64_t> wrappedrows_;    // the open page's rows that a line goes on from, ascending
    std::int64_t truncatedlines_ = 0;
    std::vector<std::size_t> pieceoffsets_;
    std::string piecetext_;
    // Text with style marks: the style in force, which goes on from line to line; whether the line being
    // written holds marks, and whether its pieces come escaped.
    TextStyle style_ = plainStyle;
    bool styledline_ = false;
    bool shownescaped_ = false;
    struct Underline {
        std::int64_t row;
        std::int64_t from;
        std::int64_t to;
        TextStyle colour;
    };
    std::vector<Underline> underlines_;  // the open column's, in the order written
};

// Characters a line holds for a font, size and page width in points; the same rounding as initlayout.
std::int64_t charactersPerLine(const std::string& FontName, std::int16_t FontSize, std::int64_t pagewidth);

}  // namespace brevund
