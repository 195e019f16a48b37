// The Unicode and font libraries behind UnicodeLibraries: txt2pdf's module, also linked into the tests.
#include <linebreak.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "fonts/fontset.h"
#include "fonts/unicodelibraries.h"

namespace brevund {

namespace {

// The line-breaking library (1.1) stops the program on a regional indicator, whose class its tables
// lack, and on U+FFFF, which it takes for the end of the text. They are handed to it as characters
// that break alike: a letter, so that the two indicators of a flag stay together, and another
// noncharacter.
char32_t breaksAlike(char32_t c)
{
    if (c >= 0x1F1E6 && c <= 0x1F1FF)
        return U'A';
    if (c == 0xFFFF)
        return 0xFFFE;
    return c;
}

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

class Libraries final : public UnicodeLibraries {
public:
    std::unique_ptr<Fonts> openFonts(const std::string& fontName, const std::string& fontFile) override
    {
        return std::make_unique<FontSet>(fontName, fontFile);
    }

    std::unique_ptr<Fonts> openBoldFonts(const std::string& fontName) override
    {
        return std::make_unique<FontSet>(fontName, "", true);
    }

    bool compose(std::string& line) override
    {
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

    void breakOpportunities(const std::u32string& line, std::vector<char>& breaks) override
    {
        static std::once_flag initialised;
        std::call_once(initialised, init_linebreak);
        breaks.resize(line.size());
        thread_local std::u32string safe;  // conversions on several threads share the libraries
        safe.resize(line.size());
        std::transform(line.begin(), line.end(), safe.begin(), breaksAlike);
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(safe.data()), safe.size(), "", breaks.data());
        for (char& at : breaks)
            at = at != LINEBREAK_NOBREAK && at != LINEBREAK_INSIDEACHAR ? 1 : 0;
    }

    bool isDefaultIgnorable(char32_t c) override
    {
        return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
    }

    std::string scriptName(char32_t c) override
    {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (U_FAILURE(status) || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
            return "";
        const char* name = uscript_getName(script);
        return name == nullptr ? "" : name;
    }

    bool isPictographic(char32_t c) override
    {
        return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC) != 0;
    }

    bool isRightToLeft(char32_t c) override
    {
        const UCharDirection direction = u_charDirection(static_cast<UChar32>(c));
        return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
    }

    bool rightToLeftParagraph(const std::u32string& paragraph) override
    {
        for (char32_t c : paragraph) {
            const UCharDirection direction = u_charDirection(static_cast<UChar32>(c));
            if (direction == U_LEFT_TO_RIGHT)
                return false;
            if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC)
                return true;
        }
        return false;
    }

    char32_t mirror(char32_t c) override { return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c))); }

    void visualOrder(const std::u32string& line, bool rightToLeft, std::vector<std::size_t>& order,
                     std::vector<char32_t>& mirrored) override
    {
        mirrored.assign(line.size(), 0);
        order.resize(line.size());
        for (std::size_t i = 0; i < line.size(); ++i)
            order[i] = i;
        // ICU counts UTF-16 units: each unit keeps the index of its character.
        thread_local std::vector<UChar> units;
        thread_local std::vector<std::size_t> characterOf;
        units.clear();
        characterOf.clear();
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<UChar32>(line[i]);
            if (U_IS_BMP(c)) {
                units.push_back(static_cast<UChar>(c));
                characterOf.push_back(i);
            } else {
                units.push_back(U16_LEAD(c));
                units.push_back(U16_TRAIL(c));
                characterOf.insert(characterOf.end(), 2, i);
            }
        }
        if (units.empty())
            return;
        UErrorCode status = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(units.size()), 0, &status);
        ubidi_setPara(bidi, units.data(), static_cast<int32_t>(units.size()), rightToLeft ? UBIDI_RTL : UBIDI_LTR,
                      nullptr, &status);
        thread_local std::vector<int32_t> map;
        thread_local std::vector<UBiDiLevel> levels;
        map.resize(units.size());
        levels.resize(units.size());
        if (U_SUCCESS(status))
            ubidi_getVisualMap(bidi, map.data(), &status);
        const UBiDiLevel* found = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
        if (found != nullptr)
            levels.assign(found, found + units.size());
        ubidi_close(bidi);
        if (U_FAILURE(status))
            return;  // left in logical order
        // Visual units to characters: a surrogate pair, reversed or not, is one character.
        std::size_t next = 0;
        std::size_t last = SIZE_MAX;
        for (int32_t logical : map) {
            const std::size_t character = characterOf[static_cast<std::size_t>(logical)];
            if (character == last)
                continue;
            // An odd level runs right to left, where a mirrored character shows its mirror image.
            if ((levels[static_cast<std::size_t>(logical)] & 1) != 0 && u_isMirrored(static_cast<UChar32>(line[character])))
                mirrored[next] = mirror(line[character]);
            order[next++] = character;
            last = character;
        }
    }
};

}  // namespace

}  // namespace brevund

extern "C" __attribute__((visibility("default"))) brevund::UnicodeLibraries* brevund_unicode_libraries_v3()
{
    static brevund::Libraries libraries;
    return &libraries;
}
