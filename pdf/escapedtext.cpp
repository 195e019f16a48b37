#include "pdf/escapedtext.h"

namespace brevund {

std::size_t countEscapedChars(const CodePage& codepage, std::string_view text)
{
    std::size_t chars = text.size();  // never more characters than bytes
    codepage.advance(text, chars, CodePage::Escapes::Doubled);
    return chars;
}

}  // namespace brevund
