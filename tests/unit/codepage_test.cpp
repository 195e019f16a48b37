#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/codepage.h"

// The C library keeps the locale path it read from LOCPATH for the rest of the process; the leak
// checker of the sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace brevund {

using Kind = CodePage::Kind;

TEST(CodePage, FollowsTheCodesetOfTheLocaleName)
{
    const std::pair<const char*, Kind> cases[] = {
        {"en_US.UTF-8", Kind::Utf8},      {"C.utf8", Kind::Utf8},        {"sr_RS.UTF-8@latin", Kind::Utf8},
        {"zh_CN.GBK", Kind::Gbk},         {"zh_CN.gb2312", Kind::Gbk},   {"zh_CN.GB18030", Kind::Gbk},
        {"de_DE.ISO-8859-1", Kind::SingleByte}, {"C", Kind::SingleByte}, {"POSIX", Kind::SingleByte},
        {"zh_CN", Kind::Gbk},             {"zh_SG", Kind::Gbk},          {"zh_TW", Kind::SingleByte},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(CodePage::fromLocaleName(name).kind(), kind) << name;
    // Only GB18030 has four-byte characters; GBK and GB2312 are code page 936 proper.
    EXPECT_TRUE(CodePage::fromLocaleName("zh_CN.GB18030").hasFourByteChars());
    for (const char* name : {"zh_CN.GBK", "zh_CN.gb2312", "zh_CN", "zh_CN.CP936"})
        EXPECT_FALSE(CodePage::fromLocaleName(name).hasFourByteChars()) << name;
}

// Installed locales: on Windows the ANSI code page decides, and its tests are the Win32 layer's.
#ifndef _WIN32
// Environment variables set for one test and put back afterwards.
class ScopedEnvironment {
public:
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first, it->second->c_str(), 1);
            else
                ::unsetenv(it->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(CodePage, TheLocaleOfTheEnvironmentGivesItsCodePage)
{
    ScopedEnvironment environment;
    environment.set("LC_ALL", "");
    environment.set("LC_CTYPE", "");
    // Installed or not, each of these means the same code page.
    const std::tuple<std::string, Kind, bool> cases[] = {
        {"zh_CN", Kind::Gbk, false},
        {"zh_CN.GB18030", Kind::Gbk, true},
        {"de_DE.ISO-8859-1", Kind::SingleByte, false},
        {"C.UTF-8", Kind::Utf8, false},
        {"C", Kind::SingleByte, false},
    };
    for (const auto& [name, kind, fourBytes] : cases) {
        environment.set("LANG", name);
        const CodePage codepage = CodePage::fromEnvironment();
        EXPECT_EQ(codepage.kind(), kind) << name;
        EXPECT_EQ(codepage.hasFourByteChars(), fourBytes) << name;
    }
    environment.set("LC_ALL", "C.UTF-8");
    EXPECT_EQ(CodePage::fromEnvironment().kind(), Kind::Utf8);  // LC_ALL before LANG
}

TEST(CodePage, AnInstalledLocaleWithoutCodesetTakesTheCodesetTheCLibraryGivesIt)
{
    // A private locale folder: zh_CN defined as the C library defines it, in GB2312.
    const auto folder = std::filesystem::temp_directory_path() / ("brevund-locales-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string make = "localedef -i zh_CN -f GB2312 '" + (folder / "zh_CN").string() + "' >/dev/null 2>&1";
    const bool made = std::system(make.c_str()) == 0;
    if (made) {
        ScopedEnvironment environment;
        environment.set("LOCPATH", folder.string());
        environment.set("LC_ALL", "");
        environment.set("LC_CTYPE", "");
        environment.set("LANG", "zh_CN");
        const CodePage codepage = CodePage::fromEnvironment();
        EXPECT_EQ(codepage.kind(), Kind::Gbk);
        EXPECT_FALSE(codepage.hasFourByteChars());
    }
    std::filesystem::remove_all(folder);
    if (!made)
        GTEST_SKIP() << "localedef cannot build zh_CN here";
}
#endif

TEST(CodePage, CountsCharactersNotBytes)
{
    const CodePage utf8(Kind::Utf8), gbk(Kind::Gbk), gb18030 = CodePage::gb18030(), single(Kind::SingleByte);
    const std::tuple<const CodePage*, std::string, std::size_t> cases[] = {
        {&utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", 4},  // a, e acute, a CJK character, an emoji
        {&utf8, "\xFF\xFE", 2},                                // invalid bytes count one each
        {&utf8, "\xE4\xB8", 2},                                // a cut-off sequence
        {&utf8, "\xC0\xAF", 2},                                // an overlong form
        {&utf8, "\xED\xA0\x80", 3},                            // a surrogate
        {&gbk, "\xCB\xCE\xCC\xE5", 2},
        {&gbk, "\x81\x5C" "a", 2},                             // a trail byte 5C is part of its character
        {&gb18030, "\x81\x30\x81\x30", 1},                     // a four-byte GB18030 character
        {&gbk, "\x81\x30\x81\x30", 4},                         // is four characters in GBK
        {&gb18030, "\xCB\xCE\xCC\xE5", 2},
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
