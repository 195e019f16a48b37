#include <stdexcept>
#include <string>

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
        column_ = 0;
        pagerows_ = 0;  // the rows the gutter's numbers and the wrap markers are placed by
        const bool decorations = decorated();
        if (decorations)
            s.objcount += 1;  // the decorations' stream, the next number: written once the pages are counted
        s.objcount += 1;
        const PageTemplate& page = pagetemplate_.matching(s, settings_.compress, settings_.page != nullptr);
        // The Page object and the head of the stream formatted together, each position taken from
        // where its line will fall; the length object's number, where the stream has one, is taken by
        // endpage.
        TextRoom<linesRoom> room;
        if (decorations)
            room.putAll(pageobj, page.pagehead, "[ ", s.objcount, " 0 R ", pageobj + 1, " 0 R ]",
                        std::string_view(page.pagetail).substr(std::string_view(" 0 R").size()));
        else
            room.putAll(pageobj, page.pagehead, s.objcount, page.pagetail);
        s.objoffsets.set(s.objcount, s.filepos + static_cast<std::int64_t>(room.size()));
        room.putAll(s.objcount, " 0 obj\r<<\r/Length ");
        if (page.directlength) {
            // Held from here, so that the length's place stays in the buffer until it is known.
            heldstream_ = s.outbuffer.size();
            heldlength_ = s.outbuffer.size() + room.size();
            room.putAll(std::string_view("0000000000").substr(0, lengthroom), page.directtail);
        } else {
            room.putAll(s.objcount + 1, page.streamtail);
        }
        const std::int64_t streamstart = s.filepos + static_cast<std::int64_t>(room.size());
        appendlines(room.text());
        if (settings_.compress && settings_.page != nullptr && settings_.compressthreads > 0 && !pipeline_)
            pipeline_ = std::make_unique<StreamPipeline>(settings_.compressionlevel, settings_.compressthreads);
        if (settings_.compress)
            heldstream_ = s.outbuffer.size();
        appendlines(page.textstart);
        return streamstart;
    } catch (const std::exception& error) {
        report(error);
        return std::nullopt;
    }
}

void PdfWriter::closepage(std::optional<std::int64_t> streamstart)
{
    const DocState& s = state_;
    if (numbering_)
        writelinenumbers(standardDigits(), "");
    if (settings_.page != nullptr && settings_.page->wrapmarker)
        writewrapmarkers();
    writeunderlines();
    if (settings_.page != nullptr && !drawsPageNumber()) {
        // The footer's line, drawn with the decorations, takes the number's place.
    } else if (settings_.page != nullptr) {
        const std::string number = numberText(s.pagecount);
        writelines("1 0 0 1 ", numberText(footerx(number.size(), settings_.page->widths['0'])), " ",
                   numberText(footery_), " Tm\r(", number, ") Tj\r");
    } else {
        const PageTemplate& page = pagetemplate_.matching(s, settings_.compress);
        writelines(page.footerhead, s.pagecount, page.footertail);
    }
    if (!streamstart)
        throw std::logic_error("The page cannot be closed: it was never opened.");
    endpage(*streamstart);
}

Fixed4 PdfWriter::footerx(std::size_t digits, std::int32_t digitwidth) const
{
    // Half the page's width less half the number's: digits of digitwidth thousandths of the size.
    const std::int64_t numberwidth = static_cast<std::int64_t>(digits) * digitwidth * state_.fontsize.scaled / 1000;
    return Fixed4{(std::int64_t{state_.pagewidth} * 10000 - numberwidth) / 2};
}

void PdfWriter::endpage(std::int64_t streamstart)
{
    DocState& s = state_;
    try {
        writeline("ET");
        // A pipeline compresses the stream later: until its length is written, the stream stays held.
        const std::optional<std::size_t> directlength = heldlength_;
        StreamPipeline::Stream pipelined;
        if (heldstream_ && pipeline_) {
            pipelined.datastart = *heldstream_;
            pipelined.dataend = s.outbuffer.size() - 1;
        } else if (heldstream_) {
            compressstream();  // writes the length where the stream carries it
        }
        heldlength_.reset();
        TextRoom<linesRoom> room;
        room.putAll("endstream\rendobj\r");
        if (directlength) {
            // The length stands in the stream's dictionary.
            appendlines(room.text());
            s.pageline = 0;
            if (heldstream_ && pipeline_) {
                pipelined.lengthstart = *directlength;
                pipelined.lengthend = *directlength + lengthroom;
                holdpipelined(pipelined);
            }
            return;
        }
        // The stream's data ends with "ET"; the CR after it belongs to the line end before "endstream".
        const std::int64_t streamend = s.filepos;
        s.objcount += 1;
        s.objoffsets.set(s.objcount, streamend + static_cast<std::int64_t>(room.size()));
        const std::int64_t length = streamend - streamstart - 1;
        constexpr std::string_view objectend = "\rendobj\r";
        room.putAll(s.objcount, " 0 obj\r", length, objectend);
        appendlines(room.text());
        s.pageline = 0;
        if (heldstream_ && pipeline_) {
            pipelined.lengthend = s.outbuffer.size() - objectend.size();
            pipelined.lengthstart = pipelined.lengthend - numberText(length).size();
            holdpipelined(pipelined);
        }
    } catch (const std::exception& error) {
        report(error);
    }
}

void PdfWriter::holdpipelined(const StreamPipeline::Stream& stream)
{
    chunkstreams_.push_back(stream);
    heldstream_.reset();
    if (state_.outbuffer.size() >= pipelinechunk)
        submitchunk();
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
        // Every line ends with a CR; an LF after one (the default page's stream keyword) starts the next.
        const std::size_t cr = lines.find('\r');
        const std::size_t end = cr == std::string_view::npos ? lines.size() : cr + 1;
        const std::size_t start = out.size();
        out.append(lines.substr(0, end));
        lineended(start, false);
        lines.remove_prefix(end);
    }
}

}  // namespace brevund
