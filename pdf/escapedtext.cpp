#include "pdf/escapedtext.h"

namespace brevund {

namespace {

bool isDoubleByte(const CodePage& codepage)
{
    return codepage.kind() != CodePage::Kind::SingleByte && codepage.kind() != CodePage::Kind::Utf8;
}

bool isParenthesis(char c) { return c == '(' || c == ')'; }

}  // namespace

std::size_t escapedCharLength(const CodePage& codepage, std::string_view text, std::size_t at)
{
    const std::string_view rest = text.substr(at);
    const std::size_t n = codepage.charLength(rest);
    if (n == 2 && isDoubleByte(codepage) && rest[1] == '\\') {
        if (rest.size() > 2 && isParenthesis(rest[2]))
            return 1;
        if (rest.size() > 2 && rest[2] == '\\')
            return 3;
    }
    return n;
}

std::size_t countEscapedChars(const CodePage& codepage, std::string_view text)
{
    std::size_t chars = text.size();  // never more characters than bytes
    codepage.advance(text, chars, CodePage::Escapes::Doubled);
    return chars;
}

}  // namespace brevund
