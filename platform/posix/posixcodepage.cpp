// The code page on POSIX systems: the locale's codeset, and conversions by iconv.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>

#include "platform/codepage.h"
#include "platform/textconversion.h"

namespace brevund {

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

}  // namespace brevund
