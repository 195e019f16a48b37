#include "platform/codepage.h"

#ifdef _WIN32
#include "platform/win32/win32codepage.h"  // no iconv: the system converts, and GetACP names the code page
#else
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace brevund {

namespace {

bool inRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

#ifndef _WIN32
// Converts with iconv, replacing what cannot be converted by '?' one input byte at a time.
std::string convert(std::string_view text, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}
#endif

}  // namespace

CodePage CodePage::fromCodeset(std::string_view codeset)
{
    std::string name;
    for (char c : codeset)
        if (c != '-' && c != '_')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "utf8")
        return CodePage(Kind::Utf8);
    if (name == "gb18030")
        return gb18030();
    if (name == "gbk" || name == "gb2312" || name == "euccn" || name == "cp936")
        return CodePage(Kind::Gbk);
    return CodePage(Kind::SingleByte);
}

CodePage CodePage::fromLocaleName(std::string_view locale)
{
    const auto dot = locale.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view codeset = locale.substr(dot + 1);
        return fromCodeset(codeset.substr(0, codeset.find('@')));
    }
    // Without a codeset the C library's definition of the locale decides; of the Chinese ones that
    // use code page 936, zh_CN and zh_SG are GB2312.
    const std::string_view language = locale.substr(0, locale.find('@'));
    if (language == "zh_CN" || language == "zh_SG")
        return CodePage(Kind::Gbk);
    return CodePage(Kind::SingleByte);
}

#ifndef _WIN32
CodePage CodePage::fromEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        // An installed locale knows its codeset; the global locale is left as it is.
        if (locale_t installed = newlocale(LC_CTYPE_MASK, value, locale_t{}); installed != locale_t{}) {
            const CodePage codepage = fromCodeset(nl_langinfo_l(CODESET, installed));
            freelocale(installed);
            return codepage;
        }
        return fromLocaleName(value);
    }
    return CodePage(Kind::SingleByte);
}
#endif

std::size_t CodePage::utf8Length(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t length = 0;
    if (inRange(p[0], 0xC2, 0xDF))
        length = 2;
    else if (inRange(p[0], 0xE0, 0xEF))
        length = 3;
    else if (inRange(p[0], 0xF0, 0xF4))
        length = 4;
    else
        return 1;
    if (size < length)
        return 1;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    if (p[0] == 0xE0) lo = 0xA0;
    if (p[0] == 0xED) hi = 0x9F;
    if (p[0] == 0xF0) lo = 0x90;
    if (p[0] == 0xF4) hi = 0x8F;
    if (!inRange(p[1], lo, hi))
        return 1;
    for (std::size_t i = 2; i < length; ++i)
        if (!inRange(p[i], 0x80, 0xBF))
            return 1;
    return length;
}

std::size_t CodePage::gbkLength(std::string_view text) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (!inRange(p[0], 0x81, 0xFE) || size < 2)
        return 1;
    if (inRange(p[1], 0x40, 0xFE) && p[1] != 0x7F)
        return 2;
    if (fourByteChars_ && inRange(p[1], 0x30, 0x39) && size >= 4 && inRange(p[2], 0x81, 0xFE) && inRange(p[3], 0x30, 0x39))
        return 4;
    return 1;
}

std::size_t CodePage::countChars(std::string_view text) const
{
    if (kind_ == Kind::SingleByte)
        return text.size();
    std::size_t count = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        // Runs of ASCII are the common case: one byte, one character, thirty-two at a time.
        if (i + 32 <= size) {
            std::uint64_t words[4];
            std::memcpy(words, text.data() + i, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
                i += 32;
                count += 32;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else {
            i += charLength(text.substr(i));
        }
        ++count;
    }
    return count;
}

const char* CodePage::iconvName() const
{
    switch (kind_) {
    case Kind::Utf8: return "UTF-8";
    case Kind::Gbk: return fourByteChars_ ? "GB18030" : "CP936";
    case Kind::SingleByte: break;
    }
    return "CP1252";
}

std::string CodePage::toUtf8(std::string_view text) const
{
    if (kind_ == Kind::Utf8)
        return std::string(text);
    return convert(text, iconvName(), "UTF-8");
}

std::string CodePage::fromUtf8(std::string_view text) const
{
    if (kind_ == Kind::Utf8)
        return std::string(text);
    return convert(text, "UTF-8", iconvName());
}

}  // namespace brevund
