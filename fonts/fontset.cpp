#include "fonts/fontset.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <algorithm>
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

FontSet::~FontSet()
{
    hb_buffer_destroy(static_cast<hb_buffer_t*>(buffer_));
    FcFontSetDestroy(static_cast<FcFontSet*>(sorted_));
}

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
    const auto draws = [&](std::size_t candidate, char32_t c) {
        const int resource = candidateResource_[candidate];
        if (resource < 0 && !covers(candidate, c))
            return false;
        FontFile* file = resource >= 0 ? resources_[static_cast<std::size_t>(resource)].file.get() : nullptr;
        if (file == nullptr) {
            try {
                file = &candidateFile(candidate);
            } catch (const std::exception&) {
                return false;  // a font fontconfig lists but HarfBuzz cannot read is passed over
            }
        }
        const auto gid = file->outlines() ? file->glyph(c) : std::nullopt;
        if (!gid)
            return false;
        const std::uint16_t font = resourceFor(candidate);
        Slot& slot = slots_[c];
        slot = Slot{font, *gid, resources_[font].file->advance(*gid), 0, c};
        if (c < 0x10000)
            bmp_[c] = &slot;
        return true;
    };
    for (char32_t c : characters) {
        if (slots_.count(c) != 0)
            continue;
        // The first font; else the fallback that drew the characters of c's block before (the letters
        // of one script from one font, so that they shape together); else fontconfig's order.
        const char32_t block = c >> 7;
        const auto before = blockFallback_.find(block);
        bool found = draws(0, c) || (before != blockFallback_.end() && draws(before->second, c));
        for (std::size_t candidate = 1; candidate < candidates_.size() && !found; ++candidate) {
            found = draws(candidate, c);
            if (found)
                blockFallback_.try_emplace(block, candidate);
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
    int held = 0;
    for (char32_t c = U'!'; c < 0x7F; ++c) {
        const auto gid = first.glyph(c);
        if (!gid)
            continue;  // a fallback draws it, on the grid all the same
        held += 1;
        const std::int32_t advance = first.advance(*gid);
        if (advance <= 0 || (cell && *cell != advance))
            return std::nullopt;
        cell = advance;
    }
    // A font of one script with a few signs of ASCII (a space, digits) sets no grid for the text.
    if (held < static_cast<int>(0x7F - U'!') / 2)
        return std::nullopt;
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
            resource.codes.push_back(EmbeddedFont::Code{slot->code, slot->gid, slot->drawn, slot->advance, {}});
    }
    return GlyphRef{slot->font, slot->code, slot->advance, slot->advance};
}

std::uint16_t FontSet::shapedCode(std::uint16_t font, std::uint16_t gid, const std::u32string& text, bool& mapsBack)
{
    Resource& resource = resources_[font];
    const std::int32_t width = resource.file->advance(gid);
    const auto listed = [&](std::uint16_t code) {
        EmbeddedFont::Code entry{code, gid, text.size() == 1 ? text.front() : 0, width, {}};
        if (text.size() > 1)
            entry.text = text;
        resource.codes.push_back(std::move(entry));
    };
    if (resource.file->cff()) {
        // A CFF code is its glyph: one text for each, the first; a cluster drawn with a glyph that
        // stands for another text says its own with /ActualText.
        const auto [found, added] = resource.cffTexts.try_emplace(gid, text);
        if (added && gid != 0)
            listed(gid);
        mapsBack = mapsBack && found->second == text;
        return gid;
    }
    std::u32string key(1, static_cast<char32_t>(gid));
    key += text;
    const auto [found, added] = resource.shapedCodes.try_emplace(std::move(key), 0);
    if (added) {
        found->second = resource.nextCode++;
        listed(found->second);
    }
    return found->second;
}

void FontSet::shape(std::uint16_t font, std::u32string_view text, std::size_t start, std::size_t end,
                    std::vector<ShapedGlyph>& glyphs)
{
    // A run shapes as the same characters did before, with the same neighbours (which decide joining).
    runKey_.assign(1, static_cast<char32_t>(font));
    runKey_ += start > 0 ? text[start - 1] : 0;
    runKey_ += end < text.size() ? text[end] : 0;
    runKey_ += text.substr(start, end - start);
    if (const auto found = shapedRuns_.find(runKey_); found != shapedRuns_.end()) {
        for (ShapedGlyph glyph : found->second) {
            glyph.cluster += static_cast<std::uint32_t>(start);
            glyphs.push_back(glyph);
        }
        return;
    }
    const std::size_t first = glyphs.size();
    if (buffer_ == nullptr) {
        buffer_ = hb_buffer_create();
        if (hb_buffer_allocation_successful(static_cast<hb_buffer_t*>(buffer_)) == 0)
            throw std::runtime_error("Out of memory while shaping text.");
    }
    auto* buffer = static_cast<hb_buffer_t*>(buffer_);
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    const FontFile& file = *resources_[font].file;
    file.shape(buffer);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

    // Each cluster's characters run from its value to the next larger one.
    clusterStarts_.clear();
    for (unsigned i = 0; i < count; ++i)
        clusterStarts_.push_back(infos[i].cluster);
    std::sort(clusterStarts_.begin(), clusterStarts_.end());
    const auto clusterEnd = [&](std::uint32_t cluster) {
        const auto next = std::upper_bound(clusterStarts_.begin(), clusterStarts_.end(), cluster);
        return next == clusterStarts_.end() ? static_cast<std::uint32_t>(end) : *next;
    };
    const auto glyphsIn = [&](std::uint32_t cluster) {
        const auto range = std::equal_range(clusterStarts_.begin(), clusterStarts_.end(), cluster);
        return static_cast<std::size_t>(range.second - range.first);
    };

    const auto upem = static_cast<std::int64_t>(file.upem());
    const auto thousandths = [upem](std::int64_t units) {
        const std::int64_t scaled = units * 1000;
        return static_cast<std::int32_t>(scaled >= 0 ? (scaled + upem / 2) / upem : -((-scaled + upem / 2) / upem));
    };
    std::int64_t pen = 0;  // in font units from the run's start
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t cluster = infos[i].cluster;
        const auto gid = static_cast<std::uint16_t>(infos[i].codepoint);
        const std::u32string clusterText(text.substr(cluster, clusterEnd(cluster) - cluster));
        // A glyph alone in its cluster stands for all of it (a ligature's letters); each of several
        // for the letter it draws where the character map says so, the cluster's text spanning them.
        const bool alone = glyphsIn(cluster) == 1;
        std::u32string stands;
        if (alone) {
            stands = clusterText;
        } else {
            for (char32_t c : clusterText)
                if (file.glyph(c) == gid) {
                    stands.assign(1, c);
                    break;
                }
        }
        ShapedGlyph shaped;
        shaped.mapsBack = alone;
        shaped.ref.font = font;
        shaped.ref.code = shapedCode(font, gid, stands, shaped.mapsBack);
        shaped.ref.advance = file.advance(gid);
        shaped.ref.room = shaped.ref.advance;
        shaped.cluster = cluster;
        const std::int32_t from = thousandths(pen);
        shaped.shift = thousandths(pen + positions[i].x_offset) - from;
        shaped.rise = thousandths(positions[i].y_offset);
        pen += positions[i].x_advance;
        shaped.advance = thousandths(pen) - from;
        glyphs.push_back(shaped);
    }
    // Words are kept, not long runs that hardly come again; a text of ever new words keeps memory flat.
    constexpr std::size_t longestKept = 64;
    constexpr std::size_t keptRuns = 8192;
    if (end - start > longestKept)
        return;
    if (shapedRuns_.size() >= keptRuns)
        shapedRuns_.clear();
    std::vector<ShapedGlyph>& kept = shapedRuns_[runKey_];
    kept.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(first), glyphs.end());
    for (ShapedGlyph& glyph : kept)
        glyph.cluster -= static_cast<std::uint32_t>(start);
}

std::vector<EmbeddedFont> FontSet::subsetFonts() const
{
    std::vector<EmbeddedFont> fonts;
    for (const Resource& resource : resources_)
        fonts.push_back(resource.file->subset(resource.codes));
    return fonts;
}

}  // namespace brevund
