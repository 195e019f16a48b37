#include <cstring>

#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"

namespace brevund {

void PdfWriter::endpdf()
{
    DocState& s = state_;
    try {
        s.objoffsets.set(s.catalogobj, s.filepos);
        writeline(numberText(s.catalogobj) + " 0 obj");
        writeline("<<");
        writeline("/Type /Catalog");
        writeline("/Pages " + numberText(s.pagesobj) + " 0 R");
        writeline(">>");
        writeline("endobj");

        s.objoffsets.set(s.pagesobj, s.filepos);
        writeline(numberText(s.pagesobj) + " 0 obj");
        writeline("<<");
        writeline("/Type /Pages");
        writeline("/Count " + numberText(s.pagecount));
        writeline("/MediaBox [ 0 0 " + numberText(std::int64_t{s.pagewidth}) + " "
                  + numberText(std::int64_t{s.pageheight}) + " ]");
        writekids();
        writeline(">>");
        writeline("endobj");

        const std::int64_t xrefpos = s.filepos;
        // Every offset lies before "xref", so if its position fits ten digits, all of them do.
        xrefOffsetText(xrefpos);
        writeline("xref");
        writeline("0 " + numberText(s.objcount + 1));
        writeline("0000000000 65535 f ");
        writexrefentries();

        writeline("trailer");
        writeline("<<");
        writeline("/Size " + numberText(s.objcount + 1));
        writeline("/Root " + numberText(s.catalogobj) + " 0 R");
        writeline("/Info " + numberText(s.infoobj) + " 0 R");
        writeline(">>");
        writeline("startxref");
        writeline(numberText(xrefpos));
        writeline("%%EOF", true);
    } catch (const std::exception& error) {
        report(error);
    }
}

// The in-use entries of the cross-reference table, formatted a batch at a time and buffered as if
// line by line; on an offset that cannot be written, the entries before it are in the buffer.
void PdfWriter::writexrefentries()
{
    const DocState& s = state_;
    constexpr std::size_t entryChars = 20;  // ten digits, " 00000 n " and the CR
    std::int64_t object = 1;
    while (object <= s.objcount) {
        TextRoom<64 * entryChars> batch;
        try {
            for (; object <= s.objcount && batch.room() >= entryChars; ++object) {
                char* const entry = batch.reserve(entryChars);
                std::memcpy(writeXrefOffset(entry, s.objoffsets.at(object)), " 00000 n \r", entryChars - 10);
                batch.grow(entryChars);
            }
        } catch (const std::exception&) {
            appendlines(batch.text());
            throw;
        }
        appendlines(batch.text());
    }
}

// The page tree's kids: a line of megabytes in a long document, so it goes out through the buffer
// as it is formatted, written out whenever the buffer passes its limit, never held whole.
void PdfWriter::writekids()
{
    DocState& s = state_;
    std::string& out = s.outbuffer;
    std::size_t start = out.size();
    out += "/Kids [ ";
    for (std::int64_t page = 1; page <= s.pagecount; ++page) {
        appendNumber(out, s.pageobjs.at(page));
        out += " 0 R ";
        if (out.size() > static_cast<std::size_t>(chunkLimit) && bufferPassesLimit()) {
            s.filepos += static_cast<std::int64_t>(out.size() - start);
            flush();
            start = 0;
        }
    }
    out += ']';
    endline(start, false);
}

}  // namespace brevund
