// The Unicode and font libraries behind UnicodeLibraries: txt2pdf's module, also linked into the tests.
#include <linebreak.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdint>
#include <memory>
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

// The scripts written without spaces between words (line breaking class SA: Thai, Lao, Khmer, Myanmar,
// Tai Tham, New Tai Lue, Tai Viet), whose words only a dictionary knows.
bool wordsUnspaced(char32_t c)
{
    if (c < 0x0E00 || c > 0xAADF)
        return false;  // most text at one comparison
    return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF)
           || (c >= 0x1950 && c <= 0x19FF) || (c >= 0x1A20 && c <= 0x1AAF) || (c >= 0xA9E0 && c <= 0xA9FF)
           || (c >= 0xAA60 && c <= 0xAADF);
}

// Where ICU's line breaking, which finds the words of those scripts in its dictionaries, allows a
// break after each character. False when it cannot be had.
bool dictionaryBreaks(const std::u32string& line, std::vector<char>& breaks)
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            iterator.reset();
        if (!iterator)
            return false;
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(line.data()),
                                                           static_cast<int32_t>(line.size()));
    // Each UTF-16 unit's character.
    thread_local std::vector<std::size_t> characterOf;
    characterOf.clear();
    for (std::size_t i = 0; i < line.size(); ++i)
        characterOf.insert(characterOf.end(), U_IS_BMP(line[i]) ? 1 : 2, i);
    iterator->setText(text);
    std::fill(breaks.begin(), breaks.end(), 0);
    for (int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE; boundary = iterator->next())
        if (boundary > 0)
            breaks[characterOf[static_cast<std::size_t>(boundary) - 1]] = 1;
    return true;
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
        // Lines without words run together keep the faster breaking.
        if (std::any_of(line.begin(), line.end(), wordsUnspaced) && dictionaryBreaks(line, breaks))
            return;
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

    Shaping shaping(char32_t c) override
    {
        const auto code = static_cast<UChar32>(c);
        const auto type = static_cast<UCharCategory>(u_charType(code));
        if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK)
            return Shaping::ShapedMark;
        if (type == U_COMBINING_SPACING_MARK)
            return Shaping::ShapedSign;
        // Conjoining jamo make their syllables only through shaping.
        if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF))
            return Shaping::Shaped;
        UErrorCode status = U_ZERO_ERROR;
        switch (uscript_getScript(code, &status)) {
        // Scripts whose every letter is one glyph of the character map, never joined or reordered.
        case USCRIPT_COMMON:
        case USCRIPT_INHERITED:
        case USCRIPT_UNKNOWN:
        case USCRIPT_LATIN:
        case USCRIPT_GREEK:
        case USCRIPT_CYRILLIC:
        case USCRIPT_ARMENIAN:
        case USCRIPT_GEORGIAN:
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_HANGUL:
        case USCRIPT_BOPOMOFO:
        case USCRIPT_YI:
        case USCRIPT_ETHIOPIC:
        case USCRIPT_CHEROKEE:
        case USCRIPT_UCAS:
        case USCRIPT_RUNIC:
        case USCRIPT_OGHAM:
        case USCRIPT_BRAILLE:
            return Shaping::Simple;
        default:
            return U_FAILURE(status) ? Shaping::Simple : Shaping::Shaped;
        }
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

extern "C" __attribute__((visibility("default"))) brevund::UnicodeLibraries* brevund_unicode_libraries_v4()
{
    static brevund::Libraries libraries;
    return &libraries;
}
