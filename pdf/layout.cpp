#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

// num / den divided in double precision, then rounded to the nearest integer, a tie going to the
// even neighbour (nearbyint does that in the default rounding mode). The quotient of doubles is what
// decides: 162 / 21.6 is 7.4999... and gives 7, 675 * 2.2 / 10 is 148.50000000000003 and gives 149.
double roundedQuotient(double num, double den)
{
    if (den == 0)
        throw std::domain_error("Division by zero");
    return std::nearbyint(num / den);
}

// A whole number that must fit 32 bits.
std::int32_t toInt32(double value)
{
    if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<std::int32_t>(value);
}

// Inches to whole points.
std::int32_t toPoints(float inches) { return toInt32(std::nearbyint(static_cast<double>(inches) * 72.0)); }

// Characters a line of one point holds at a size of one point: 1.5 for Courier, 2 for Arial (in any
// letter case), 2.2 for any other name.
double widthFactor(const std::string& FontName)
{
    std::string lower;
    for (char c : FontName)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "courier")
        return 1.5;
    if (lower == "arial")
        return 2;
    return 2.2;
}

}  // namespace

std::int64_t charactersPerLine(const std::string& FontName, std::int16_t FontSize, std::int64_t pagewidth)
{
    return toInt32(roundedQuotient(static_cast<double>(pagewidth) * widthFactor(FontName), FontSize));
}

void PdfWriter::initlayout(const std::string& FontName, std::int16_t FontSize, std::int16_t Rotation,
                           float pwidth, float pheight)
{
    DocState& s = state_;
    s.pageheight = toPoints(pheight);
    s.pagewidth = toPoints(pwidth);
    s.fontname = FontName;
    s.fontsize = Fixed4::fromWhole(FontSize);
    s.leading = Fixed4{std::int64_t{FontSize} * 12000};  // 1.2 times the size, exactly
    s.rotation = Rotation;
    s.footery = 25;
    s.footerx = s.pagewidth / 2.0;
    s.textx = Fixed4::fromWhole(50);
    s.texty = Fixed4::fromWhole(std::int64_t{s.pageheight} - 40);
    if (settings_.page != nullptr) {
        layoutdefaultpage();
    } else {
        s.linesperpage = toInt32(roundedQuotient(s.pageheight - 72.0, s.leading.toDouble()));
        s.linechars = static_cast<std::int32_t>(charactersPerLine(FontName, FontSize, s.pagewidth));
    }
    // Wrapping cuts at least one character a piece only when two fit on a line.
    if (s.linechars < 2)
        throw std::invalid_argument("The page is too narrow for this font size: fewer than 2 characters fit on a line.");
    s.objcount = 0;
    s.pagecount = 0;
    decoratedpages_ = 0;
    numbering_ = settings_.page != nullptr && settings_.page->numberdigits > 0;
    linenumber_ = 0;
    pagerows_ = 0;
    continuations_.clear();
    wrappedrows_.clear();
    truncatedlines_ = 0;
    s.filepos = 0;
    s.outbuffer.clear();
    heldstream_.reset();
    s.outbuffercounted = 0;
    s.outbufferchars = 0;
}

void PdfWriter::layoutdefaultpage()
{
    DocState& s = state_;
    const DefaultPage& page = *settings_.page;
    const TextArea area = textArea(s.pagewidth, s.pageheight, static_cast<std::int16_t>(s.fontsize.scaled / 10000),
                                   page.margins, page.decor != nullptr && page.decor->header.has_value());
    area_ = area;
    // Columns share the width, with a gap between each two; each has its own gutter and marker room.
    const std::int64_t gap = columnGap * s.fontsize.scaled / 1000;
    const std::int64_t columns = std::max(page.columns, 1);
    columnwidth_ = Fixed4{(area.width.scaled - (columns - 1) * gap) / columns};
    columnstep_ = Fixed4{columnwidth_.scaled + gap};
    // The gutter of the line numbers: their digits and one more between them and the text.
    const std::int64_t gutter = page.numberdigits == 0 ? 0
        : static_cast<std::int64_t>(page.numberdigits + 1) * page.numberwidth * s.fontsize.scaled / 1000;
    if (gutter >= columnwidth_.scaled)
        throw std::invalid_argument("The line numbers leave no room for text on this paper at this font size.");
    s.textx = Fixed4{area.left.scaled + gutter};
    s.texty = area.top;
    s.linesperpage = area.lines;
    s.footery = 0;  // the number's baseline is the area's, which need not be whole
    footery_ = area.footery;
    // A line that fits as it stands has at most as many characters as the widest glyph fits; the
    // wrapping measures the others, and looks at no more characters than the narrowest one fits.
    std::uint16_t widest = 0;
    std::uint16_t narrowest = 0xFFFF;
    for (unsigned code = 0x20; code < 0x100; ++code) {
        const std::uint16_t width = page.widths[code];
        if (width == 0)
            continue;
        widest = std::max(widest, width);
        narrowest = std::min(narrowest, width);
    }
    // Room of a line in thousandths of an em: width * 1000 / size, both scaled by 10,000.
    linelimit_ = (columnwidth_.scaled - gutter) * 1000 / s.fontsize.scaled - (page.wrapmarker ? wrapMarkerRoom : 0);
    if (linelimit_ <= 0)
        throw std::invalid_argument("The wrap markers leave no room for text on this paper at this font size.");
    if (widest == 0) {
        // No widths: a flow that measures its glyphs itself (embedded fonts).
        s.linechars = std::numeric_limits<std::int32_t>::max();
        maxlinechars_ = 0;
        return;
    }
    s.linechars = toInt32(static_cast<double>(linelimit_ / widest));
    maxlinechars_ = static_cast<std::size_t>(linelimit_ / narrowest) + 1;
    // A monospace font: the characters that fit are counted, not measured.
    uniformfit_ = widest == narrowest ? std::optional<std::size_t>(static_cast<std::size_t>(linelimit_ / widest))
                                      : std::nullopt;
}

}  // namespace brevund
