/*
 * Counts characters by the code page's rule for doubled escapes.
 */
#include "pdf/escapedtext.h"

namespace brevund {

std::size_t countEscapedChars(const CodePage& codepage, std::string_view text)
{
    return codepage.countChars(text, CodePage::Escapes::Doubled);
}

}  // namespace brevund
