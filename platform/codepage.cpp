// The code page's rules, the same on every system; the locale and the conversions are each system's
// own (platform/posix/posixcodepage.cpp, platform/win32/win32codepage.cpp).
#include "platform/codepage.h"

#include <algorithm>
#include <cctype>

#include "platform/textconversion.h"

namespace brevund {

// Dashes and underscores are dropped and letters lowered, so "UTF-8", "utf_8" and "Utf8" all
// become "utf8" and "EUC-CN" becomes "euccn"; any name not matched, such as "ISO-8859-1", is
// single-byte.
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
        // The codeset follows the first dot and ends at a modifier: "zh_CN.GBK@x" gives "GBK", so
        // Gbk.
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

std::size_t CodePage::countChars(std::string_view text) const { return countChars(text, Escapes::None); }

std::size_t CodePage::countChars(std::string_view text, Escapes escapes) const
{
    switch (kind_) {
    case Kind::SingleByte: break;
    case Kind::Utf8: return countUtf8(text);
    // Doubled escapes change the count only in double-byte text; UTF-8 and single-byte ignore
    // them.
    case Kind::Gbk: return countGbk(text, fourByteChars_, escapes == Escapes::Doubled);
    }
    return text.size();
}

std::size_t CodePage::advance(std::string_view text, std::size_t& chars, Escapes escapes) const
{
    std::size_t mark = chars;
    // The one mark goes in as a character count and comes back as an offset; npos means text ended
    // first, so every byte was walked.
    chars = walk(text, std::span(&mark, 1), escapes);
    return mark == std::string_view::npos ? text.size() : mark;
}

std::size_t CodePage::walk(std::string_view text, std::span<std::size_t> marks, Escapes escapes) const
{
    switch (kind_) {
    case Kind::SingleByte: break;
    case Kind::Utf8: return walkUtf8(text, marks);
    case Kind::Gbk: return walkGbk(text, marks, fourByteChars_, escapes == Escapes::Doubled);
    }
    // In a single-byte page a character count is a byte offset: with text "abc", mark 5 becomes
    // npos and 3 is returned, while mark 3 stays, the offset at the end.
    for (std::size_t& mark : marks)
        mark = mark <= text.size() ? mark : std::string_view::npos;
    return std::min(marks.empty() ? 0 : marks.back(), text.size());
}

const char* CodePage::iconvName() const
{
    switch (kind_) {
    case Kind::Utf8: return "UTF-8";
    case Kind::Gbk: return fourByteChars_ ? "GB18030" : "CP936";
    case Kind::SingleByte: break;
    }
    // Every single-byte page converts as CP1252, whatever its codeset was named.
    return "CP1252";
}

std::string CodePage::toUtf8(std::string_view text) const
{
    // UTF-8 is copied unchanged, invalid bytes included.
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
