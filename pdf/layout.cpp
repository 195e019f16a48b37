#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

// num / den rounded to the nearest integer, a tie going to the even neighbour; den must be non-zero.
std::int64_t roundHalfEven(std::int64_t num, std::int64_t den)
{
    if (den == 0)
        throw std::domain_error("Division by zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t quotient = num / den;
    std::int64_t remainder = num % den;
    if (remainder < 0) {  // floor division
        quotient -= 1;
        remainder += den;
    }
    const std::int64_t twice = 2 * remainder;
    if (twice > den || (twice == den && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

std::int32_t toInt32(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<std::int32_t>(value);
}

// Inches to whole points; nearbyint rounds ties to even in the default rounding mode.
std::int32_t toPoints(float inches)
{
    const double points = std::nearbyint(static_cast<double>(inches) * 72.0);
    if (!std::isfinite(points) || points < std::numeric_limits<std::int32_t>::min()
        || points > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<std::int32_t>(points);
}

// Characters a line of one point holds at a size of one point, tenfold: 15 for Courier, 20 for
// Arial (in any letter case), 22 for any other name.
int widthFactorTenths(const std::string& FontName)
{
    std::string lower;
    for (char c : FontName)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "courier")
        return 15;
    if (lower == "arial")
        return 20;
    return 22;
}

}  // namespace

std::int64_t charactersPerLine(const std::string& FontName, std::int16_t FontSize, std::int64_t pagewidth)
{
    // pagewidth * w / fontsize, with w in tenths and the size in points.
    return roundHalfEven(pagewidth * widthFactorTenths(FontName), std::int64_t{FontSize} * 10);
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
    s.linesperpage = toInt32(roundHalfEven((std::int64_t{s.pageheight} - 72) * 10000, s.leading.scaled));
    s.linechars = toInt32(charactersPerLine(FontName, FontSize, s.pagewidth));
    // Wrapping cuts at least one character a piece only when two fit on a line.
    if (s.linechars < 2)
        throw std::invalid_argument("The page is too narrow for this font size: fewer than 2 characters fit on a line.");
    s.objcount = 0;
    s.pagecount = 0;
    s.filepos = 0;
    s.footery = 25;
    s.footerx = s.pagewidth / 2.0;
    s.outbuffer.clear();
    s.outbuffercounted = 0;
    s.outbufferchars = 0;
}

}  // namespace brevund
