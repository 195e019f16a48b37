#include "fonts/fontset.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <stdexcept>
#include <utility>

namespace brevund {

namespace {

// fontconfig's configuration, loaded once and released when the program ends, so that nothing of it
// is left behind unreleased.
struct FontconfigSession {
    FontconfigSession()
    {
        if (FcInit() == FcFalse)
            throw std::runtime_error("fontconfig cannot be initialised.");
    }
    ~FontconfigSession() { FcFini(); }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
};

FcFontSet* sortedFonts(const std::string& family, bool bold)
{
    static const FontconfigSession session;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (bold)
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (sorted == nullptr || sorted->nfont == 0) {
        if (sorted != nullptr)
            FcFontSetDestroy(sorted);
        throw std::runtime_error("No font is installed for '" + family + "'.");
    }
    return sorted;
}

FcPattern* sortedFont(void* sorted, std::size_t at) { return static_cast<FcFontSet*>(sorted)->fonts[at]; }

}  // namespace

std::string fontconfigFamily(const std::string& fontName)
{
    if (fontName == "\xCB\xCE\xCC\xE5")
        return "\xE5\xAE\x8B\xE4\xBD\x93";  // the window's 宋体, held in code page 936
    std::string lower;
    for (char c : fontName)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The standard fonts' families by any of their names: Courier, Courier-Bold, Times-Roman, Helvetica, Arial ...
    const auto family = [&lower](std::string_view name) {
        return lower == name || (lower.starts_with(name) && (lower[name.size()] == '-' || lower[name.size()] == ','));
    };
    if (family("courier"))
        return "monospace";
    if (family("times-roman") || family("times"))
        return "serif";
    if (family("helvetica") || family("arial"))
        return "sans-serif";
    return fontName;
}

FontSet::FontSet(const std::string& fontName, const std::string& fontFile, bool bold) : bmp_(0x10000, nullptr)
{
    FcFontSet* sorted = sortedFonts(fontconfigFamily(fontName), bold);
    sorted_ = sorted;
    std::size_t fallbacks = static_cast<std::size_t>(sorted->nfont);
    try {
        if (!fontFile.empty()) {
            candidates_.push_back(std::make_unique<FontFile>(fontFile, 0));
        } else {
            candidates_.push_back(nullptr);  // the best match opens below as the first of sorted_
            fallbacks -= 1;
        }
        candidates_.resize(1 + fallbacks);
        candidateResource_.assign(candidates_.size(), -1);
        if (!candidateFile(0).outlines())
            throw std::runtime_error("The font '" + candidateFile(0).path()
                                     + "' has bitmaps only, no outlines, which a PDF cannot draw.");
        resourceFor(0);
    } catch (...) {
        FcFontSetDestroy(sorted);
        throw;
    }
}

FontSet::~FontSet() { FcFontSetDestroy(static_cast<FcFontSet*>(sorted_)); }

// Candidate 0 is a --font-file; every other candidate, and the first without one, comes from sorted_.
FontFile& FontSet::candidateFile(std::size_t candidate)
{
    if (!candidates_[candidate]) {
        const std::size_t shift = candidates_.size() - static_cast<std::size_t>(static_cast<FcFontSet*>(sorted_)->nfont);
        FcPattern* pattern = sortedFont(sorted_, candidate - shift);
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
            throw std::runtime_error("fontconfig names a font without a file.");
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
        candidates_[candidate] = std::make_unique<FontFile>(reinterpret_cast<const char*>(file), static_cast<unsigned>(index));
    }
    return *candidates_[candidate];
}

bool FontSet::covers(std::size_t candidate, char32_t c) const
{
    const std::size_t shift = candidates_.size() - static_cast<std::size_t>(static_cast<FcFontSet*>(sorted_)->nfont);
    if (candidate < shift)
        return true;  // a --font-file: HarfBuzz answers
    FcBool outline = FcTrue;
    if (FcPatternGetBool(sortedFont(sorted_, candidate - shift), FC_OUTLINE, 0, &outline) == FcResultMatch
        && outline == FcFalse)
        return false;  // bitmaps only: nothing a PDF can draw
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(sortedFont(sorted_, candidate - shift), FC_CHARSET, 0, &charset) != FcResultMatch)
        return true;
    return FcCharSetHasChar(charset, c) != FcFalse;
}

std::uint16_t FontSet::resourceFor(std::size_t candidate)
{
    if (candidateResource_[candidate] < 0) {
        candidateResource_[candidate] = static_cast<int>(resources_.size());
        resources_.push_back(Resource{});
        resources_.back().file = std::move(candidates_[candidate]);
        candidates_[candidate].reset();
    }
    return static_cast<std::uint16_t>(candidateResource_[candidate]);
}

std::vector<char32_t> FontSet::resolve(const std::vector<char32_t>& characters)
{
    std::vector<char32_t> missing;
    for (char32_t c : characters) {
        if (slots_.count(c) != 0)
            continue;
        bool found = false;
        for (std::size_t candidate = 0; candidate < candidates_.size() && !found; ++candidate) {
            const int resource = candidateResource_[candidate];
            if (resource < 0 && !covers(candidate, c))
                continue;
            FontFile* file = resource >= 0 ? resources_[static_cast<std::size_t>(resource)].file.get() : nullptr;
            if (file == nullptr) {
                try {
                    file = &candidateFile(candidate);
                } catch (const std::exception&) {
                    continue;  // a font fontconfig lists but HarfBuzz cannot read is passed over
                }
            }
            const auto gid = file->outlines() ? file->glyph(c) : std::nullopt;
            if (!gid)
                continue;
            const std::uint16_t font = resourceFor(candidate);
            Slot& slot = slots_[c];
            slot = Slot{font, *gid, resources_[font].file->advance(*gid), 0, c};
            if (c < 0x10000)
                bmp_[c] = &slot;
            found = true;
        }
        if (!found)
            missing.push_back(c);
    }
    return missing;
}

// The font whose .notdef draws the characters no font has: the first font, unless its outlines are
// CFF, whose codes past the last glyph readers leave blank; then the first TrueType font among the
// fallbacks, where a code of its own can name glyph 0.
std::uint16_t FontSet::notdefResource()
{
    if (!notdefResource_) {
        notdefResource_ = 0;
        for (std::size_t candidate = 0; resources_.front().file->cff() && candidate < candidates_.size(); ++candidate) {
            const int resource = candidateResource_[candidate];
            try {
                const FontFile& file = resource >= 0 ? *resources_[static_cast<std::size_t>(resource)].file
                                                     : candidateFile(candidate);
                if (file.cff() || !file.outlines())
                    continue;
            } catch (const std::exception&) {
                continue;  // a font fontconfig lists but HarfBuzz cannot read is passed over
            }
            notdefResource_ = resourceFor(candidate);
            break;
        }
    }
    return *notdefResource_;
}

void FontSet::drawAsNotdef(char32_t c)
{
    const std::uint16_t font = notdefResource();
    Slot& slot = slots_[c];
    slot = Slot{font, 0, resources_[font].file->advance(0), 0, c};
    if (c < 0x10000)
        bmp_[c] = &slot;
}

void FontSet::drawMirrored(char32_t c, char32_t image)
{
    const Slot& drawn = slots_.at(image);
    slots_[mirroredImage | c] = Slot{drawn.font, drawn.gid, drawn.advance, 0, c};
}

void FontSet::drawNothing(char32_t c)
{
    Slot& slot = slots_[c];
    slot = Slot{GlyphRef::invisible, 0, 0, 0, c};
    if (c < 0x10000)
        bmp_[c] = &slot;
}

bool FontSet::usesCff() const
{
    for (const Resource& resource : resources_)
        if (resource.file->cff())
            return true;
    return false;
}

std::optional<std::int32_t> FontSet::cellWidth() const
{
    const FontFile& first = *resources_.front().file;
    std::optional<std::int32_t> cell;
    for (char32_t c = U'!'; c < 0x7F; ++c) {
        const auto gid = first.glyph(c);
        if (!gid)
            continue;  // a fallback draws it, on the grid all the same
        const std::int32_t advance = first.advance(*gid);
        if (advance <= 0 || (cell && *cell != advance))
            return std::nullopt;
        cell = advance;
    }
    return cell;
}

// CFF codes are glyph numbers; each character drawn as .notdef takes one past the font's last glyph,
// which a reader draws as .notdef too, so that its code maps back to it alone.
std::uint16_t FontSet::cffCode(Resource& resource, std::uint16_t gid)
{
    if (gid != 0)
        return gid;
    const std::uint32_t code = resource.file->glyphCount() + resource.nextNotdefCode;
    if (code > 0xFFFF)
        return 0;
    resource.nextNotdefCode += 1;
    return static_cast<std::uint16_t>(code);
}

GlyphRef FontSet::glyph(char32_t c)
{
    Slot* slot = c < 0x10000 ? bmp_[c] : nullptr;
    if (slot == nullptr) {
        // Every character of the text was given a font when the text was first read: one without
        // was not there then, which the reading tells as the change of its file.
        const auto found = slots_.find(c);
        if (found == slots_.end())
            throw std::out_of_range("No font was chosen for a character the text did not hold when it was first read.");
        slot = &found->second;
    }
    if (slot->font == GlyphRef::invisible)
        return GlyphRef{GlyphRef::invisible, 0, 0, 0};
    if (slot->code == 0) {
        // The first time this character is drawn: a code of its own (for CFF the glyph number, whose
        // codes name glyphs directly).
        Resource& resource = resources_[slot->font];
        slot->code = resource.file->cff() ? cffCode(resource, slot->gid) : resource.nextCode++;
        // Code 0 is .notdef shared by every character past the last free CFF code: listed once.
        if (slot->code != 0 || !std::exchange(resource.notdefListed, true))
            resource.codes.push_back(EmbeddedFont::Code{slot->code, slot->gid, slot->drawn, slot->advance});
    }
    return GlyphRef{slot->font, slot->code, slot->advance, slot->advance};
}

std::vector<EmbeddedFont> FontSet::subsetFonts() const
{
    std::vector<EmbeddedFont> fonts;
    for (const Resource& resource : resources_)
        fonts.push_back(resource.file->subset(resource.codes));
    return fonts;
}

}  // namespace brevund
