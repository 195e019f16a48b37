#include "pdf/textarea.h"

#include <cmath>
#include <stdexcept>

namespace brevund {

namespace {

Fixed4 fixed(double points) { return Fixed4{std::llround(points * 10000.0)}; }

}  // namespace

TextArea textArea(std::int32_t pagewidth, std::int32_t pageheight, std::int16_t fontsize, const PageMargins& margins,
                  bool header)
{
    const double size = fontsize;
    const double leading = 1.2 * size;
    const double headery = pageheight - margins.top - size;
    // The rule lies below the header's descent; the first line's em stands half an em below the rule.
    const double ruley = headery - 0.4 * size;
    const double firstBaseline = header ? ruley - 0.5 * size - size : headery;
    const double footery = margins.bottom + 0.3 * size;
    // The last baseline keeps the line's descent, half an em and the number's height above the number.
    const double lowestBaseline = footery + size + 0.5 * size + 0.3 * size;
    const double width = pagewidth - margins.left - margins.right;
    if (firstBaseline < lowestBaseline || width < size)
        throw std::invalid_argument("The margins leave no room for a line of text on this paper at this font size.");
    TextArea area;
    area.left = fixed(margins.left);
    area.top = fixed(firstBaseline + leading);
    area.width = fixed(width);
    area.lines = static_cast<std::int32_t>(std::floor((firstBaseline - lowestBaseline) / leading + 1e-9)) + 1;
    area.footery = fixed(footery);
    area.headery = fixed(headery);
    area.rulex = fixed(pagewidth - margins.right);
    area.ruley = fixed(ruley);
    return area;
}

}  // namespace brevund
