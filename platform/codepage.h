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
        Gbk,         // code page 936 and GB18030: one, two or four bytes a character
    };

    constexpr CodePage() = default;
    constexpr explicit CodePage(Kind kind) : kind_(kind) {}

    // The code page that LC_ALL, LC_CTYPE or LANG names, in that order of precedence; on Windows
    // the ANSI code page, GetACP().
    static CodePage fromEnvironment();
    // From a locale name such as "zh_CN.GBK" or "en_US.UTF-8".
    static CodePage fromLocaleName(std::string_view locale);

    Kind kind() const { return kind_; }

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
    static std::size_t gbkLength(std::string_view text);

    Kind kind_ = Kind::SingleByte;
};

}  // namespace brevund
