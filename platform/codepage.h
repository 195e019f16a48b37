// The system's ANSI code page: how many bytes make one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brevund {

class CodePage {
public:
    enum class Kind {
        SingleByte,  // one byte a character (code page 1252 and the like)
        Utf8,        // one code point a character; an invalid byte counts as one character
        Gbk,         // code page 936: one or two bytes a character; GB18030 adds four-byte characters
    };

    constexpr CodePage() = default;
    constexpr explicit CodePage(Kind kind) : kind_(kind) {}
    // Code page 936 with the four-byte characters of GB18030.
    static constexpr CodePage gb18030()
    {
        CodePage codepage(Kind::Gbk);
        codepage.fourByteChars_ = true;
        return codepage;
    }

    // The code page of the locale that LC_ALL, LC_CTYPE or LANG names, in that order of precedence:
    // the C library's codeset for it where the locale is installed, else what its name says. On Windows the
    // ANSI code page, GetACP().
    static CodePage fromEnvironment();
    // From a locale name such as "zh_CN.GBK", "en_US.UTF-8" or "zh_CN" (GB2312 there by definition).
    static CodePage fromLocaleName(std::string_view locale);
    // From a codeset name such as "UTF-8", "GB2312" or "ISO-8859-1", in any letter case.
    static CodePage fromCodeset(std::string_view codeset);

    Kind kind() const { return kind_; }
    bool hasFourByteChars() const { return fourByteChars_; }

    // Bytes of the character that starts text (never 0 for non-empty text, never more than its size).
    std::size_t charLength(std::string_view text) const
    {
        if (kind_ == Kind::SingleByte || text.empty() || static_cast<unsigned char>(text[0]) < 0x80)
            return text.empty() ? 0 : 1;
        return kind_ == Kind::Utf8 ? utf8Length(text) : gbkLength(text);
    }

    std::size_t countChars(std::string_view text) const;

    // Text in this code page as UTF-8, for displays that need it.
    std::string toUtf8(std::string_view text) const;
    // UTF-8 text in this code page; characters it lacks become '?'.
    std::string fromUtf8(std::string_view text) const;

private:
    static std::size_t utf8Length(std::string_view text);
    std::size_t gbkLength(std::string_view text) const;
    const char* iconvName() const;

    Kind kind_ = Kind::SingleByte;
    bool fourByteChars_ = false;
};

}  // namespace brevund
