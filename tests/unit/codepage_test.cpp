#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace brevund {

using Kind = CodePage::Kind;

TEST(CodePage, FollowsTheCodesetOfTheLocaleName)
{
    const std::pair<const char*, Kind> cases[] = {
        {"en_US.UTF-8", Kind::Utf8},      {"C.utf8", Kind::Utf8},        {"sr_RS.UTF-8@latin", Kind::Utf8},
        {"zh_CN.GBK", Kind::Gbk},         {"zh_CN.gb2312", Kind::Gbk},   {"zh_CN.GB18030", Kind::Gbk},
        {"de_DE.ISO-8859-1", Kind::SingleByte}, {"C", Kind::SingleByte}, {"POSIX", Kind::SingleByte},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(CodePage::fromLocaleName(name).kind(), kind) << name;
}

TEST(CodePage, CountsCharactersNotBytes)
{
    const CodePage utf8(Kind::Utf8), gbk(Kind::Gbk), single(Kind::SingleByte);
    const std::tuple<const CodePage*, std::string, std::size_t> cases[] = {
        {&utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", 4},  // a, e acute, a CJK character, an emoji
        {&utf8, "\xFF\xFE", 2},                                // invalid bytes count one each
        {&utf8, "\xE4\xB8", 2},                                // a cut-off sequence
        {&utf8, "\xC0\xAF", 2},                                // an overlong form
        {&utf8, "\xED\xA0\x80", 3},                            // a surrogate
        {&gbk, "\xCB\xCE\xCC\xE5", 2},
        {&gbk, "\x81\x5C" "a", 2},                             // a trail byte 5C is part of its character
        {&gbk, "\x81\x30\x81\x30", 1},                         // a four-byte GB18030 character
        {&gbk, "a\x81", 2},                                    // a lead byte at the end stands alone
        {&single, "\xCB\xCE\xCC\xE5", 4},
    };
    for (const auto& [codepage, text, count] : cases)
        EXPECT_EQ(codepage->countChars(text), count) << text;
}

TEST(CodePage, CountsLongTextWhereverItsMultiByteCharactersStand)
{
    const CodePage utf8(Kind::Utf8);
    for (std::size_t position = 0; position < 70; ++position) {
        std::string text(70, 'a');
        text.replace(position, 1, "\xE4\xB8\xAD");  // one character of three bytes
        EXPECT_EQ(utf8.countChars(text), 70U) << position;
    }
}

TEST(CodePage, ConvertsToAndFromUtf8)
{
    const CodePage gbk(Kind::Gbk);
    EXPECT_EQ(gbk.toUtf8("\xCB\xCE\xCC\xE5"), "\xE5\xAE\x8B\xE4\xBD\x93");
    EXPECT_EQ(gbk.fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93"), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(CodePage(Kind::SingleByte).toUtf8("caf\xE9"), "caf\xC3\xA9");
}

}  // namespace brevund
