#include "pdf/escapedtext.h"

#include "pdf/bytescan.h"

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
    if (codepage.kind() == CodePage::Kind::SingleByte)
        return text.size();
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain ASCII eight bytes at a time: each byte a character.
        while (at + 8 <= text.size() && !wordHasHighByte(loadWord(text.data() + at))) {
            at += 8;
            count += 8;
        }
        if (at >= text.size())
            break;
        at += escapedCharLength(codepage, text, at);
        ++count;
    }
    return count;
}

}  // namespace brevund
