#include "text/lines.h"

#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include <stdexcept>

#include "pdf/utf8.h"
#include "text/lineendscan.h"

namespace brevund {

namespace {

const icu::Normalizer2& nfc()
{
    static const icu::Normalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* found = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status))
            throw std::runtime_error("Unicode composition is not available");
        return found;
    }();
    return *instance;
}

}  // namespace

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
           || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
           || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
           || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool composeLine(std::string& line)
{
    if (!mayNeedComposing(line))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2& normalizer = nfc();
    if (normalizer.isNormalizedUTF8(line, status) || U_FAILURE(status))
        return false;
    std::string composed;
    icu::StringByteSink<std::string> sink(&composed, static_cast<int32_t>(line.size()));
    status = U_ZERO_ERROR;
    normalizer.normalizeUTF8(0, line, sink, nullptr, status);
    if (U_FAILURE(status))
        return false;
    line.swap(composed);
    return true;
}

void prepareLine(std::string& line, int tabSize, bool compose)
{
    if (compose)
        composeLine(line);
    if (line.find('\t') != std::string::npos) {
        std::string expanded;
        std::size_t column = 0;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t start = at;
            const char32_t c = nextCodePoint(line, at);
            if (c == '\t') {
                const std::size_t spaces = static_cast<std::size_t>(tabSize) - column % static_cast<std::size_t>(tabSize);
                expanded.append(spaces, ' ');
                column += spaces;
            } else {
                expanded.append(line, start, at - start);
                column += isWide(c) ? 2U : 1U;
            }
        }
        line.swap(expanded);
    }
    line.resize(lengthWithoutEndSpaces(line));
}

}  // namespace brevund
