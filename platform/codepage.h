// The system's ANSI code page: how many bytes make one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "simd/charstarts.h"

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
        return kind_ == Kind::Utf8 ? utf8CharLength(text) : gbkLength(text);
    }

    std::size_t countChars(std::string_view text) const;

    // How text holds backslashes and parentheses: as they are, or each with an escaping backslash
    // before it, as in a PDF string. In escaped double-byte text a trail byte 5C is followed by its
    // escape (the character takes three bytes), and a lead byte before an escaping backslash is a
    // character of its own.
    enum class Escapes { None, Doubled };
    // The characters of text, with those rules where escapes is Doubled.
    std::size_t countChars(std::string_view text, Escapes escapes) const;

    // Walks at most chars characters from the start of text, each as charLength counts it (with the
    // escape rules above where escapes is Doubled). Returns the bytes walked; chars becomes the
    // characters walked, fewer than asked only where text ends first.
    std::size_t advance(std::string_view text, std::size_t& chars, Escapes escapes = Escapes::None) const;
    // Walks text to each character count in marks (ascending) and replaces it by the offset where the
    // character after that many begins, or by npos where text holds fewer. Returns the characters
    // walked: the last mark, or all of text's characters where it holds fewer.
    std::size_t walk(std::string_view text, std::span<std::size_t> marks, Escapes escapes = Escapes::None) const;

    // Text in this code page as UTF-8, for displays that need it.
    std::string toUtf8(std::string_view text) const;
    // UTF-8 text in this code page; characters it lacks become '?'.
    std::string fromUtf8(std::string_view text) const;

private:
    std::size_t gbkLength(std::string_view text) const { return gbkCharLength(text, fourByteChars_, false); }
    const char* iconvName() const;

    Kind kind_ = Kind::SingleByte;
    bool fourByteChars_ = false;
};

}  // namespace brevund
