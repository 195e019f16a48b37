/*
 * Writes a content stream of header and footer for each page not yet decorated: an optional rule
 * under the header, then the header and footer lines, each of up to three parts placed at the left
 * margin, centred or ending at the right margin. Widths come from a DecorText, by default
 * StandardDecorText over /F1's width table. Each run numbers its pages from 1, with the count of
 * pages it decorates, and decoratedpages_ marks where the next run starts.
 */
#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"
#include "pdf/replacetext.h"

namespace brevund {

namespace {

// Where a part of width points starts: at the left margin, centred on the page, or ending at the right margin.
Fixed4 partx(std::size_t part, std::int64_t width, const TextArea& area, std::int32_t pagewidth)
{
    if (part == 0)
        return area.left;
    // Centred: the page width scaled by 10,000, less the part's width, halved; a 612-point page
    // and a 100-point part give (6,120,000 - 1,000,000) / 2 = 2,560,000, that is 256 points.
    if (part == 1)
        return Fixed4{(std::int64_t{pagewidth} * 10000 - width) / 2};
    // The right part ends at the rule's x, the text area's right edge.
    return Fixed4{area.rulex.scaled - width};
}

// The standard font /F1, its text in Windows-1252.
class StandardDecorText : public DecorText {
public:
    StandardDecorText(const std::array<std::uint16_t, 256>& widths, Fixed4 size) : widths_(widths), size_(size) {}

    std::string begintext() override { return "BT\r/F1 " + numberText(size_) + " Tf\r"; }
    std::int64_t width(std::string_view text) override
    {
        std::int64_t sum = 0;
        for (char c : text)
            sum += widths_[static_cast<unsigned char>(c)];
        return sum;
    }
    std::string show(std::string_view text) override { return "(" + escapePdfString(text) + ") Tj"; }

private:
    // A reference: the width table must outlive this object, as the page settings' table does.
    const std::array<std::uint16_t, 256>& widths_;
    Fixed4 size_;
};

}  // namespace

void PdfWriter::writedecorations()
{
    StandardDecorText text(settings_.page->widths, state_.fontsize);
    writedecorations(text);
}

void PdfWriter::writedecorations(DecorText& text)
{
    DocState& s = state_;
    const PageDecor& decor = *settings_.page->decor;
    const std::int64_t first = decoratedpages_ + 1;
    const std::int64_t pages = s.pagecount - decoratedpages_;
    std::string content;
    const auto drawLine = [&](const DecorLine& line, Fixed4 y, std::int64_t page) {
        for (std::size_t part = 0; part < line.parts.size(); ++part) {
            if (line.parts[part].empty())
                continue;
            const std::string filled = fillDecorPart(line.parts[part], decor.fields, page, pages);
            // Thousandths of the size, times the size scaled by 10,000: a width scaled by 10,000.
            const std::int64_t width = text.width(filled) * s.fontsize.scaled / 1000;
            content += "1 0 0 1 " + numberText(partx(part, width, area_, s.pagewidth)) + " " + numberText(y) + " Tm\r";
            content += text.show(filled) + "\r";
        }
    };
    for (std::int64_t page = first; page <= s.pagecount; ++page) {
        content.clear();
        if (decor.header)
            content += "q\r0.5 w\r" + numberText(area_.left) + " " + numberText(area_.ruley) + " m\r"
                       + numberText(area_.rulex) + " " + numberText(area_.ruley) + " l\rS\rQ\r";
        content += text.begintext();
        if (decor.header)
            drawLine(*decor.header, area_.headery, page - first + 1);
        if (decor.footer)
            drawLine(*decor.footer, footery_, page - first + 1);
        content += "ET";
        // Each page's decoration stream is the object numbered one past its Page object; its
        // offset is set before its first line goes out.
        const std::int64_t object = s.pageobjs.at(page) + 1;
        s.objoffsets.set(object, s.filepos);
        // The Length counts only the content, not the CR before endstream.
        appendlines(numberText(object) + " 0 obj\r<<\r/Length " + numberText(static_cast<std::int64_t>(content.size()))
                    + "\r>>\rstream\r\n" + content + "\rendstream\rendobj\r");
    }
    // A later call decorates only the pages begun after this one.
    decoratedpages_ = s.pagecount;
}

}  // namespace brevund
