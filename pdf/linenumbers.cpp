#include <algorithm>

#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"

namespace brevund {

const std::array<std::string, 10>& PdfWriter::standardDigits()
{
    static const std::array<std::string, 10> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return digits;
}

// A column of its own, after the text: the text's rows stay as they are (and the fast ways that write
// them), and the grey is set once a page. Its rows fall on the text's by the same leading from the same
// top; where the numbers gain a digit, the column starts anew further left, at the row it has reached.
void PdfWriter::writelinenumbers(const std::array<std::string, 10>& digits, std::string_view selectfont)
{
    const DocState& s = state_;
    const DefaultPage& page = *settings_.page;
    std::string column = "0.5 g\r";
    if (!selectfont.empty())
        column.append(selectfont).append("\r");
    std::size_t widestDigit = 0;
    for (const std::string& digit : digits)
        widestDigit = std::max(widestDigit, digit.size());
    // The ' operator moves to the next line and shows: T* and Tj in the fewest bytes.
    constexpr std::string_view head = "(";
    constexpr std::string_view tail = ")'\r";
    const std::size_t rowRoom = head.size() + maxNumberChars * widestDigit + tail.size();
    std::size_t continuation = 0;
    std::size_t width = 0;  // the digits of the numbers the column's position is for
    // The next number in decimal, counted up in place: a page of rows is the hot part of numbering.
    char number[maxNumberChars + 1];
    std::size_t length = static_cast<std::size_t>(writeNumber(number, linenumber_ + 1) - number);
    std::size_t fill = column.size();
    column.resize(fill + static_cast<std::size_t>(pagerows_) * rowRoom);
    const auto put = [&](std::string_view text) {
        if (column.size() < fill + text.size())
            column.resize(fill + text.size());
        fill = static_cast<std::size_t>(std::copy(text.begin(), text.end(), column.data() + fill) - column.data());
    };
    for (std::int64_t row = 0; row < pagerows_; ++row) {
        if (continuation < continuations_.size() && continuations_[continuation] == row) {
            ++continuation;
            put("T*\r");
            continue;
        }
        if (length != width) {
            // Right-aligned a digit's width left of the text.
            width = length;
            const std::int64_t room = static_cast<std::int64_t>(width + 1) * page.numberwidth * s.fontsize.scaled / 1000;
            const std::string move = "1 0 0 1 " + numberText(Fixed4{s.textx.scaled + column_ * columnstep_.scaled - room}) + " "
                                     + numberText(Fixed4{s.texty.scaled - row * s.leading.scaled}) + " Tm\r";
            column.resize(column.size() + move.size());
            put(move);
        }
        char* out = column.data() + fill;
        out = std::copy(head.begin(), head.end(), out);
        for (std::size_t at = 0; at < length; ++at) {
            const std::string& digit = digits[static_cast<std::size_t>(number[at] - '0')];
            out = std::copy(digit.begin(), digit.end(), out);
        }
        out = std::copy(tail.begin(), tail.end(), out);
        fill = static_cast<std::size_t>(out - column.data());
        linenumber_ += 1;
        std::size_t at = length;
        while (at > 0 && number[at - 1] == '9')
            number[--at] = '0';
        if (at == 0) {
            std::copy_backward(number, number + length, number + length + 1);  // 99 becomes 100
            number[0] = '1';
            ++length;
        } else {
            number[at - 1] += 1;
        }
    }
    column.resize(fill);
    column += "0 g\r";
    appendlines(column);
    pagerows_ = 0;
    continuations_.clear();
}

bool PdfWriter::nextcolumn(const std::array<std::string, 10>& digits, std::string_view selectfont)
{
    DocState& s = state_;
    if (column_ + 1 >= std::max(settings_.page != nullptr ? settings_.page->columns : 1, 1))
        return false;
    if (numbering_)
        writelinenumbers(digits, selectfont);
    if (wrapmarkers())
        writewrapmarkers();
    writeunderlines();
    column_ += 1;
    s.pageline = 0;
    pagerows_ = 0;
    appendlines("1 0 0 1 " + numberText(Fixed4{s.textx.scaled + column_ * columnstep_.scaled}) + " "
                + numberText(s.texty) + " Tm\r");
    return true;
}

}  // namespace brevund
