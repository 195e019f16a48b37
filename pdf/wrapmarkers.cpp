#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"

namespace brevund {

// Paths may not stand inside a text object: the text object ends, the arrows are stroked, and a new
// one begins (the font stays: it is the graphics state's). Each arrow hooks back from the top right of
// the room kept for it at the text's right, on its row's baseline.
void PdfWriter::writewrapmarkers()
{
    const DocState& s = state_;
    if (wrappedrows_.empty())
        return;
    const std::int64_t size = s.fontsize.scaled;
    const std::int64_t right = area_.left.scaled + column_ * columnstep_.scaled + columnwidth_.scaled;
    const auto x = [&](std::int64_t thousandths) { return numberText(Fixed4{right - (wrapMarkerRoom - thousandths) * size / 1000}); };
    std::string marks = "ET\rq\r0.5 G\r" + numberText(Fixed4{size / 16}) + " w\r1 J\r";
    for (const std::int64_t row : wrappedrows_) {
        const std::int64_t baseline = s.texty.scaled - (row + 1) * s.leading.scaled;
        const auto y = [&](std::int64_t thousandths) { return numberText(Fixed4{baseline + thousandths * size / 1000}); };
        marks += x(700) + " " + y(550) + " m " + x(700) + " " + y(200) + " l " + x(200) + " " + y(200) + " l S\r";
        marks += x(380) + " " + y(350) + " m " + x(200) + " " + y(200) + " l " + x(380) + " " + y(50) + " l S\r";
    }
    marks += "Q\rBT\r";
    appendlines(marks);
    wrappedrows_.clear();
}

}  // namespace brevund
