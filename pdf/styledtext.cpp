#include "pdf/styledtext.h"

#include <array>
#include <cstring>
#include <optional>

#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

constexpr TextStyle colourBits = styleColoured | 0xFFFFFFU;

std::string colourOperands(TextStyle style)
{
    if ((style & styleColoured) == 0)
        return "0";
    std::string text;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const std::int64_t component = (style >> shift) & 0xFF;
        text += (text.empty() ? "" : " ") + numberText(Fixed4{component * 10000 / 255});
    }
    return text;
}

}  // namespace

std::string styleOperators(TextStyle from, TextStyle to, std::string_view regularfont, std::string_view boldfont,
                           Fixed4 size)
{
    std::string operators;
    if ((from & styleBold) != (to & styleBold)) {
        const bool bold = (to & styleBold) != 0;
        if (!boldfont.empty()) {
            operators += " ";
            operators += bold ? boldfont : regularfont;
        } else {
            // Outlines stroked a thirtieth of the size wide: each stem a little heavier.
            operators += bold ? " 2 Tr " + numberText(Fixed4{size.scaled / 30}) + " w" : std::string(" 0 Tr");
        }
    }
    if ((from & colourBits) != (to & colourBits)) {
        const std::string operands = colourOperands(to);
        const bool grey = (to & styleColoured) == 0;
        operators += " " + operands + (grey ? " g " : " rg ") + operands + (grey ? " G" : " RG");
    }
    return operators;
}

// A row's text in the styles of its marks: each run shown in its own, and the row ended in the plain
// style, so that whatever follows draws as it would without. Underlined runs are noted for the rules
// drawn at the column's end. escapes: as writeshown's; else piece is escaped already where the line
// it comes from was.
void PdfWriter::writestyledshown(std::string_view piece, std::size_t escapes)
{
    DocState& s = state_;
    const std::string size = numberText(s.fontsize);
    const std::string regular = "/F1 " + size + " Tf";
    const std::string bold = s.boldfontname.empty() ? std::string() : "/F2 " + size + " Tf";
    const bool escapedalready = escapes == 0 && shownescaped_;
    const std::array<std::uint16_t, 256>* widths = settings_.page != nullptr ? &settings_.page->widths : nullptr;
    // The classic page, which a font without the standard fonts' metrics draws on, shows each row as
    // one text ending in CR LF: the styles are left out there.
    const bool plainpage = settings_.page == nullptr;
    std::string row = "T*";
    TextStyle drawn = plainStyle;
    std::int64_t x = 0;  // thousandths of the size from the row's start
    // The text of one style, which marks that change nothing before more text come do not split.
    std::string run;
    TextStyle runstyle = style_;
    std::int64_t runwidth = 0;
    const auto showrun = [&] {
        if (run.empty())
            return;
        if (!plainpage) {
            row += styleOperators(drawn, runstyle, regular, bold, s.fontsize);
            drawn = runstyle;
        }
        row += " (" + run + ") Tj";
        if ((runstyle & styleUnderline) != 0 && !plainpage)
            underline(x, x + runwidth, runstyle);
        x += runwidth;
        run.clear();
        runwidth = 0;
    };
    for (std::size_t at = 0; at <= piece.size();) {
        std::size_t end = piece.find(styleMarkStart, at);
        std::optional<TextStyle> mark;
        while (end != std::string_view::npos && !(mark = styleMarkAt(piece, end)))
            end = piece.find(styleMarkStart, end + 1);
        if (end == std::string_view::npos)
            end = piece.size();
        const std::string_view text = piece.substr(at, end - at);
        if (!text.empty()) {
            if (style_ != runstyle && !plainpage)
                showrun();
            runstyle = style_;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (escapedalready && text[i] == '\\' && i + 1 < text.size())
                    ++i;
                runwidth += widths != nullptr ? (*widths)[static_cast<unsigned char>(text[i])] : 600;
            }
            if (escapes > 0) {
                const std::size_t start = run.size();
                run.resize(start + 2 * text.size());
                run.resize(static_cast<std::size_t>(copyEscaped(run.data() + start, text) - run.data()));
            } else {
                run += text;
            }
        }
        if (!mark)
            break;
        style_ = *mark;
        at = end + styleMarkSize;
    }
    if (plainpage)
        run += "\r\n";
    showrun();
    row += styleOperators(drawn, plainStyle, regular, bold, s.fontsize);
    OutputBuffer& out = s.outbuffer;
    const std::size_t start = out.size();
    countshownrow();
    row += '\r';
    char* const begin = out.grow(row.size());
    std::memcpy(begin, row.data(), row.size());
    lineended(start, false);
}

void PdfWriter::underline(std::int64_t from, std::int64_t to, TextStyle style)
{
    const std::int64_t row = state_.pageline;
    const TextStyle colour = style & (styleColoured | 0xFFFFFFU);
    if (!underlines_.empty() && underlines_.back().row == row && underlines_.back().to == from
        && underlines_.back().colour == colour) {
        underlines_.back().to = to;
        return;
    }
    underlines_.push_back(Underline{row, from, to, colour});
}

// As the wrap markers: the text object ends, the rules are stroked a little below each baseline, and a
// new text object begins.
void PdfWriter::writeunderlines()
{
    if (underlines_.empty())
        return;
    const DocState& s = state_;
    const std::int64_t size = s.fontsize.scaled;
    const std::int64_t left = s.textx.scaled + column_ * columnstep_.scaled;
    std::string rules = "ET\rq\r" + numberText(Fixed4{size / 14}) + " w\r";
    std::optional<TextStyle> colour;
    for (const Underline& line : underlines_) {
        if (colour != line.colour) {
            const std::string operands = colourOperands(line.colour);
            rules += operands + ((line.colour & styleColoured) == 0 ? " G\r" : " RG\r");
            colour = line.colour;
        }
        const std::int64_t y = s.texty.scaled - (line.row + 1) * s.leading.scaled - size * 12 / 100;
        rules += numberText(Fixed4{left + line.from * size / 1000}) + " " + numberText(Fixed4{y}) + " m "
                 + numberText(Fixed4{left + line.to * size / 1000}) + " " + numberText(Fixed4{y}) + " l S\r";
    }
    rules += "Q\rBT\r";
    appendlines(rules);
    underlines_.clear();
}

}  // namespace brevund
