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
        s.objcount += 1;
        writelines(pageobj, " 0 obj\r<<\r/Type /Page\r/Parent ", s.pagesobj, " 0 R\r/Resources ", s.resourcesobj,
                   " 0 R\r/Contents ", s.objcount, " 0 R\r/Rotate ", std::int64_t{s.rotation}, "\r>>\rendobj\r");
        s.objoffsets.set(s.objcount, s.filepos);
        // The length object's number is taken by endpage.
        writelines(s.objcount, " 0 obj\r<<\r/Length ", s.objcount + 1, " 0 R\r",
                   std::string_view(settings_.compress ? "/Filter /FlateDecode\r" : ""), ">>\rstream\r");
        const std::int64_t streamstart = s.filepos;
        if (settings_.compress)
            heldstream_ = s.outbuffer.size();
        writelines("BT\r/F1 ", s.fontsize, " Tf\r1 0 0 1 50 ", std::int64_t{s.pageheight} - 40, " Tm\r", s.leading, " TL\r");
        return streamstart;
    } catch (const std::exception& error) {
        report(error);
        return std::nullopt;
    }
}

void PdfWriter::closepage(std::optional<std::int64_t> streamstart)
{
    const DocState& s = state_;
    writelines("1 0 0 1 ", s.footerx, " ", std::int64_t{s.footery}, " Tm\r(", s.pagecount, ") Tj\r/F1 ", s.fontsize, " Tf\r");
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
        writelines("endstream\rendobj\r");
        s.objcount += 1;
        s.objoffsets.set(s.objcount, s.filepos);
        writelines(s.objcount, " 0 obj\r", streamend - streamstart - 1, "\rendobj\r");
        s.pageline = 0;
    } catch (const std::exception& error) {
        report(error);
    }
}

void PdfWriter::appendlines(std::string_view lines)
{
    OutputBuffer& out = state_.outbuffer;
    // No line end inside the block can find the buffer past its limit: one append does for all.
    if (out.size() + lines.size() <= static_cast<std::size_t>(chunkLimit)) {
        out.append(lines);
        state_.filepos += static_cast<std::int64_t>(lines.size());
        return;
    }
    while (!lines.empty()) {
        const std::size_t end = lines.find('\r') + 1;
        const std::size_t start = out.size();
        out.append(lines.substr(0, end));
        lineended(start, false);
        lines.remove_prefix(end);
    }
}

}  // namespace brevund
