#include <stdexcept>

#include "pdf/pdfwriter.h"

namespace brevund {

std::optional<std::int64_t> PdfWriter::beginpage()
{
    DocState& s = state_;
    try {
        s.objcount += 1;
        const std::int64_t pageobj = s.objcount;
        s.objoffsets.set(pageobj, s.filepos);
        s.pagecount += 1;
        s.pageobjs.set(s.pagecount, pageobj);
        writeparts(pageobj, " 0 obj");
        writeline("<<");
        writeline("/Type /Page");
        writeparts("/Parent ", s.pagesobj, " 0 R");
        writeparts("/Resources ", s.resourcesobj, " 0 R");
        s.objcount += 1;
        writeparts("/Contents ", s.objcount, " 0 R");
        writeparts("/Rotate ", std::int64_t{s.rotation});
        writeline(">>");
        writeline("endobj");
        s.objoffsets.set(s.objcount, s.filepos);
        writeparts(s.objcount, " 0 obj");
        writeline("<<");
        // The length object's number is taken by endpage.
        writeparts("/Length ", s.objcount + 1, " 0 R");
        if (settings_.compress)
            writeline("/Filter /FlateDecode");
        writeline(">>");
        writeline("stream");
        const std::int64_t streamstart = s.filepos;
        if (settings_.compress)
            heldstream_ = s.outbuffer.size();
        writeline("BT");
        writeparts("/F1 ", s.fontsize, " Tf");
        writeparts("1 0 0 1 50 ", std::int64_t{s.pageheight} - 40, " Tm");
        writeparts(s.leading, " TL");
        return streamstart;
    } catch (const std::exception& error) {
        report(error);
        return std::nullopt;
    }
}

void PdfWriter::closepage(std::optional<std::int64_t> streamstart)
{
    const DocState& s = state_;
    writeparts("1 0 0 1 ", s.footerx, " ", std::int64_t{s.footery}, " Tm");
    writeparts("(", s.pagecount, ") Tj");
    writeparts("/F1 ", s.fontsize, " Tf");
    if (!streamstart)
        throw std::logic_error("The page cannot be closed: it was never opened.");
    endpage(*streamstart);
}

void PdfWriter::endpage(std::int64_t streamstart)
{
    DocState& s = state_;
    try {
        writeline("ET");
        if (heldstream_)
            compressstream();
        // The stream's data ends with "ET"; the CR after it belongs to the line end before "endstream".
        const std::int64_t streamend = s.filepos;
        writeline("endstream");
        writeline("endobj");
        s.objcount += 1;
        s.objoffsets.set(s.objcount, s.filepos);
        writeparts(s.objcount, " 0 obj");
        writeparts(streamend - streamstart - 1);
        writeline("endobj");
        s.pageline = 0;
    } catch (const std::exception& error) {
        report(error);
    }
}

}  // namespace brevund
