#include "text/unicodeconverter.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>

#include "convert/converter.h"
#include "fonts/unicodelibraries.h"
#include "pdf/cidtextflow.h"
#include "pdf/numbertext.h"
#include "pdf/standardfonts.h"
#include "pdf/stylemark.h"
#include "pdf/utf8.h"
#include "text/cp1252.h"
#include "text/cp1252breaks.h"
#include "text/census.h"
#include "text/cp1252lines.h"
#include "text/decoder.h"
#include "text/encodingguess.h"
#include "text/linecountbound.h"
#include "text/lines.h"
#include "text/linewrap.h"
#include "text/missingreport.h"
#include "text/rereadablefiles.h"
#include "text/shapingtable.h"
#include "text/styledfonts.h"

namespace brevund {

namespace {

// One line through the embedded fonts: its glyphs, cut into pieces that fit the page.
class GlyphLines : public DecorArranger {
public:
    // limit: the room of a line in thousandths of the size; cell: the width of a column on a monospace
    // grid, where every character takes one column or two, nothing for a proportional page.
    // rightToLeft: the text holds letters written from right to left, so that each piece is put in
    // the order the bidirectional algorithm draws it; other text is drawn as it is stored. shaping:
    // the characters that go through shaping, or nothing where the text has none.
    GlyphLines(CidTextFlow& flow, StyledFonts& glyphs, std::int64_t limit, std::optional<std::int32_t> cell,
               const std::string& path, bool rightToLeft, WrapMode wrap, const ShapingTable* shaping)
        : flow_(flow), glyphs_(glyphs), limit_(limit), cell_(cell), path_(path), rightToLeft_(rightToLeft), wrap_(wrap),
          shaping_(shaping != nullptr && shaping->any() ? shaping : nullptr)
    {
    }

    // continues: line is a part of one that goes on in the next call, which goes on from the piece
    // that is not yet cut.
    void write(const std::string& line, bool continues = false)
    {
        if (line.find('\f') != std::string::npos)
            flow_.newpage();
        const bool lineStart = !midLine_;
        if (lineStart) {
            flow_.beginline();
            beginLine();
        }
        midLine_ = continues;
        if (cut_)
            return;  // the rest of a line cut at the margin is left out
        const std::size_t added = text_.size();
        takeCharacters(line);
        if (shapedLine_)
            shapeFrom(added);
        // A line's direction is its first part's.
        if (lineStart)
            paragraphRightToLeft_ = rightToLeft_ && unicodeLibraries().rightToLeftParagraph(text_);
        if (styled_)
            styles_.resize(refs_.size(), plainStyle);
        std::size_t unfinished = 0;
        std::size_t* const rest = continues ? &unfinished : nullptr;
        const std::vector<std::size_t> cuts =
            wrap_ == WrapMode::Word ? wrapLine(text_, advances_, limit_, rest) : cutsAtTheRoom(rest);
        if (wrap_ == WrapMode::None && !cuts.empty()) {
            writepiece(0, cuts.front(), false);
            truncated_ += 1;
            cut_ = true;
            return;
        }
        std::size_t start = 0;
        for (std::size_t cut : cuts) {
            writepiece(start, cut, true);
            start = cut;
        }
        if (!continues) {
            writepiece(start, refs_.size(), false);
            return;
        }
        text_.erase(0, unfinished);
        refs_.erase(refs_.begin(), refs_.begin() + static_cast<std::ptrdiff_t>(unfinished));
        if (styled_)
            styles_.erase(styles_.begin(), styles_.begin() + static_cast<std::ptrdiff_t>(unfinished));
        advances_.erase(advances_.begin(), advances_.begin() + static_cast<std::ptrdiff_t>(unfinished));
        if (shaping_ != nullptr)
            shapes_.erase(shapes_.begin(), shapes_.begin() + static_cast<std::ptrdiff_t>(unfinished));
        if (!slots_.empty())
            forgetShaped(unfinished);
    }

    std::int64_t truncated() const { return truncated_; }

    // A decoration's text as one piece (see DecorArranger), where it holds letters that are shaped or
    // written from right to left.
    std::optional<std::int64_t> arrange(std::string_view text, std::vector<GlyphRef>& glyphs,
                                        std::vector<GlyphPlacement>& placements) override
    {
        UnicodeLibraries& libraries = unicodeLibraries();
        bool rightToLeft = false;
        bool shaped = false;
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = nextCodePoint(text, at);
            rightToLeft = rightToLeft || libraries.isRightToLeft(c);
            shaped = shaped || (shaping_ != nullptr && shaping_->of(c) != Shaping::Simple);
        }
        if (!rightToLeft && !shaped)
            return std::nullopt;
        // A part without right-to-left letters keeps its order, as a line of such text does.
        rightToLeft_ = rightToLeft;
        beginLine();
        takeCharacters(text);
        if (shapedLine_)
            shapeFrom(0);
        paragraphRightToLeft_ = rightToLeft_ && libraries.rightToLeftParagraph(text_);
        std::int64_t width = 0;
        placements.clear();
        if (shapedLine_) {
            width = arrangeShaped(0, refs_.size(), false);
            placements = placements_;
        } else {
            drawnOrder(0, refs_.size(), false);
            for (const GlyphRef& ref : shown_)
                width += ref.room;
        }
        glyphs = shown_;
        return width;
    }

private:
    // Forgets the line before: the next characters start one.
    void beginLine()
    {
        text_.clear();
        refs_.clear();
        advances_.clear();
        shapes_.clear();
        slots_.clear();
        pool_.clear();
        shapedLine_ = false;
        hidden_ = false;
        cut_ = false;
        styled_ = style_ != plainStyle;
        styles_.clear();
    }

    // The glyphs of line's characters after those of the line so far, with their rooms and shaping.
    void takeCharacters(std::string_view line)
    {
        const std::size_t added = text_.size();
        const bool shapes = shaping_ != nullptr;
        bool hidden = hidden_;
        bool shapedLine = shapedLine_;
        // Room for a character a byte, cut to what came.
        text_.resize(added + line.size());
        char32_t* const text = text_.data();
        std::size_t count = added;
        for (std::size_t at = 0; at < line.size();) {
            const char32_t c = nextCodePoint(line, at);
            if (isControl(c)) {
                // Form feeds and other controls are not drawn; a style mark styles what follows it.
                if (c == styleMarkStart)
                    takeStyleMark(line, at);
                continue;
            }
            const KnownGlyph& known = knownGlyph(c);
            GlyphRef ref = known.ref;
            if (styled_)
                styleGlyph(ref, c);
            // A character not drawn is kept, with no room, for line breaking to see the text as it is.
            hidden = hidden || ref.font == GlyphRef::invisible;
            text[count++] = c;
            refs_.push_back(ref);
            advances_.push_back(ref.room);
            if (shapes) {
                shapes_.push_back(known.shaping);
                shapedLine = shapedLine || known.shaping != Shaping::Simple;
            }
        }
        text_.resize(count);
        hidden_ = hidden;
        shapedLine_ = shapedLine;
    }

    // Where the room runs out, whatever the line breaking: each piece as much as fits, one glyph at
    // least. unfinished: as wrapLine's.
    std::vector<std::size_t> cutsAtTheRoom(std::size_t* unfinished) const
    {
        std::vector<std::size_t> cuts;
        std::int64_t width = 0;
        std::size_t start = 0;
        for (std::size_t at = 0; at < advances_.size(); ++at) {
            width += advances_[at];
            if (width > limit_ && at > start) {
                cuts.push_back(at);
                start = at;
                width = advances_[at];
            }
        }
        if (unfinished != nullptr)
            *unfinished = start;
        return cuts;
    }

    // The glyphs of text_[start, end); broken: the line goes on in the next piece. A piece that ends
    // where the line breaks after a soft hyphen ends with a hyphen, the only place a soft hyphen shows.
    void writepiece(std::size_t start, std::size_t end, bool broken)
    {
        const std::span<const GlyphRef> refs(refs_);
        if (shapedLine_) {
            writeShaped(start, end, broken);
            return;
        }
        if (rightToLeft_) {
            drawnOrder(start, end, broken);
            if (styled_)
                flow_.pieceStyles(shownStyles_);
            // A right-to-left paragraph's lines end at the right margin.
            std::int64_t width = 0;
            for (const GlyphRef& ref : shown_)
                width += ref.room;
            flow_.writepiece(shown_, paragraphRightToLeft_ ? std::max<std::int64_t>(0, limit_ - width) : 0, broken);
            return;
        }
        if (!hidden_) {
            if (styled_)
                flow_.pieceStyles(std::span<const TextStyle>(styles_).subspan(start, end - start));
            flow_.writepiece(refs.subspan(start, end - start), 0, broken);
            return;
        }
        shown_.clear();
        shownStyles_.clear();
        for (std::size_t i = start; i < end; ++i) {
            if (refs_[i].font != GlyphRef::invisible) {
                shown_.push_back(refs_[i]);
                if (styled_)
                    shownStyles_.push_back(styles_[i]);
            }
        }
        if (broken && end > start && text_[end - 1] == softHyphen) {
            GlyphRef hyphen = glyph(U'-');
            if (cell_)
                hyphen.room = *cell_;
            shown_.push_back(hyphen);
            if (styled_)
                shownStyles_.push_back(styles_[end - 1]);
        }
        if (styled_)
            flow_.pieceStyles(shownStyles_);
        flow_.writepiece(shown_, 0, broken);
    }

    // shown_ put in the order the piece text_[start, end) is drawn, the bidi controls and marks among
    // it taking their part before they are left out.
    void drawnOrder(std::size_t start, std::size_t end, bool broken)
    {
        piece_.assign(text_, start, end - start);
        const bool hyphen = broken && end > start && text_[end - 1] == softHyphen;
        if (hyphen)
            piece_.back() = U'-';  // the hyphen that ends the piece stands where the soft hyphen stood
        unicodeLibraries().visualOrder(piece_, paragraphRightToLeft_, order_, mirrored_);
        shown_.clear();
        shownStyles_.clear();
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const std::size_t at = order_[i];
            const bool isHyphen = hyphen && at + 1 == piece_.size();
            if (isHyphen || mirrored_[i] != 0) {
                GlyphRef ref = glyph(isHyphen ? U'-' : Fonts::mirroredImage | piece_[at]);
                ref.room = isHyphen && cell_ ? *cell_ : isHyphen ? ref.advance : refs_[start + at].room;
                shown_.push_back(ref);
            } else if (refs_[start + at].font != GlyphRef::invisible) {
                shown_.push_back(refs_[start + at]);
            } else {
                continue;
            }
            if (styled_)
                shownStyles_.push_back(styles_[start + at]);
        }
    }

    // Shapes the runs of text_ from the character at from on: each stretch of characters that need
    // shaping in one font (with the invisible ones among them, and the letter a leading mark sits on)
    // through Fonts::shape; each cluster keeps its glyphs, and takes the room of its characters on the
    // grid (more whole cells where its glyphs are much wider), or its glyphs' width on a proportional page.
    void shapeFrom(std::size_t from)
    {
        slots_.resize(text_.size());
        const std::size_t size = text_.size();
        const auto shaped = [&](std::size_t at, std::uint16_t font) {
            return shapes_[at] != Shaping::Simple && refs_[at].font == font;
        };
        for (std::size_t at = from; at < size;) {
            if (shapes_[at] == Shaping::Simple || refs_[at].font == GlyphRef::invisible) {
                ++at;
                continue;
            }
            const std::uint16_t font = refs_[at].font;
            std::size_t start = at;
            if (shapes_[at] != Shaping::Shaped && at > from && refs_[at - 1].font == font)
                start = at - 1;  // a mark after a letter of a simple script shapes with it
            std::size_t end = at + 1;
            while (end < size) {
                std::size_t next = end;
                while (next < size && refs_[next].font == GlyphRef::invisible)
                    ++next;  // joiners inside a run shape with it
                if (next == size || !shaped(next, font))
                    break;
                // A run of thousands of letters without a space (Thai, Khmer) is shaped a stretch at a
                // time, cut between two letters with no sign or mark between them.
                const bool betweenLetters = shapes_[next] == Shaping::Shaped && shapes_[next - 1] == Shaping::Shaped;
                if (next - start >= longestRun && betweenLetters)
                    break;
                end = next + 1;
            }
            shapeRun(font, start, end);
            at = end;
        }
    }

    void shapeRun(std::uint16_t font, std::size_t start, std::size_t end)
    {
        run_.clear();
        glyphs_.shape(font, text_, start, end, run_);
        // The glyphs of each cluster together, clusters in the order of the text, each cluster's
        // glyphs in their drawn order.
        order_.resize(run_.size());
        for (std::size_t i = 0; i < run_.size(); ++i)
            order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return run_[a].cluster < run_[b].cluster; });
        for (std::size_t i = 0; i < order_.size();) {
            const std::uint32_t cluster = run_[order_[i]].cluster;
            Slot& first = slots_[cluster];
            first = Slot{0, static_cast<std::uint32_t>(pool_.size()), 0, 0, true, true};
            for (; i < order_.size() && run_[order_[i]].cluster == cluster; ++i) {
                pool_.push_back(run_[order_[i]]);
                first.count += 1;
                first.natural += run_[order_[i]].advance;
                first.mapsBack = first.mapsBack && run_[order_[i]].mapsBack;
            }
            const std::size_t clusterEnd = i < order_.size() ? run_[order_[i]].cluster : end;
            std::int64_t cells = 0;
            for (std::size_t at = cluster; at < clusterEnd; ++at) {
                if (at > cluster)
                    slots_[at] = Slot{static_cast<std::uint32_t>(at - cluster), 0, 0, 0, true, true};
                if (refs_[at].font != GlyphRef::invisible && shapes_[at] != Shaping::ShapedMark)
                    cells += columns(text_[at]);
                advances_[at] = 0;
            }
            std::int64_t room = first.natural;
            if (cell_) {
                room = cells * *cell_;
                if (first.natural * 4 > room * 5)  // narrowed by more than a fifth: more cells
                    room = (first.natural + *cell_ - 1) / *cell_ * *cell_;
            }
            advances_[cluster] = room;
        }
    }

    // The first unfinished characters are gone from the line: so are the glyphs of their clusters.
    void forgetShaped(std::size_t unfinished)
    {
        slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(unfinished));
        std::size_t firstKept = pool_.size();
        for (const Slot& slot : slots_)
            if (slot.shaped && slot.back == 0 && slot.count > 0) {
                firstKept = slot.first;
                break;
            }
        pool_.erase(pool_.begin(), pool_.begin() + static_cast<std::ptrdiff_t>(firstKept));
        for (Slot& slot : slots_)
            slot.first -= slot.back == 0 && slot.count > 0 ? static_cast<std::uint32_t>(firstKept) : 0;
    }

    // A piece of a line with shaped clusters: its characters in drawn order (the bidirectional
    // algorithm's where the text has right-to-left letters), each cluster's glyphs where shaping put
    // them. Consecutive clusters (a word) keep their glyphs together, joined as shaped, fitted to
    // the room their characters take.
    void writeShaped(std::size_t start, std::size_t end, bool broken)
    {
        const std::int64_t width = arrangeShaped(start, end, broken);
        if (styled_)
            flow_.pieceStyles(shownStyles_);
        const std::int64_t indent = paragraphRightToLeft_ ? std::max<std::int64_t>(0, limit_ - width) : 0;
        flow_.writepiece(shown_, indent, broken, placements_);
    }

    // shown_, placements_ and shownStyles_ of such a piece; returns its width.
    std::int64_t arrangeShaped(std::size_t start, std::size_t end, bool broken)
    {
        const bool hyphen = broken && end > start && text_[end - 1] == softHyphen;
        if (rightToLeft_) {
            piece_.assign(text_, start, end - start);
            if (hyphen)
                piece_.back() = U'-';
            unicodeLibraries().visualOrder(piece_, paragraphRightToLeft_, order_, mirrored_);
        } else {
            order_.resize(end - start);
            mirrored_.assign(end - start, 0);
            for (std::size_t i = 0; i < order_.size(); ++i)
                order_[i] = i;
        }
        shown_.clear();
        shownStyles_.clear();
        placements_.clear();
        // Each glyph drawn takes the style of the character it stands for, or of its cluster's first.
        const auto styledAs = [&](std::size_t at) {
            if (styled_)
                shownStyles_.resize(shown_.size(), styles_[at]);
        };
        std::size_t stretch = 0;      // where the open stretch of shaped glyphs begins in shown_
        std::int64_t extra = 0;       // the room its clusters take beyond their glyphs' width
        std::int64_t natural = 0;     // their glyphs' width
        std::int64_t widened = 0;     // the room that the piece's widened stretches gain
        bool open = false;
        // A stretch is fitted to its room as the text flow fits glyphs from a fallback font: narrowed
        // (by at most a fifth, as its clusters' rooms allow) or widened by at most a quarter; one much
        // narrower than its room is centred in it.
        const auto closeStretch = [&] {
            if (open && shown_.size() > stretch && extra != 0) {
                if (natural > 0 && (natural + extra) * 4 <= natural * 5) {
                    placements_[stretch].scaledGlyphs = static_cast<std::uint32_t>(shown_.size() - stretch);
                    placements_[stretch].scaled = Fixed4{(natural + extra) * 1000000 / natural};
                    widened += extra;
                } else {
                    const auto before = static_cast<std::int32_t>(extra / 2);
                    placements_[stretch].lead += before;
                    shown_[stretch].room += before;
                    shown_.back().room += static_cast<std::int32_t>(extra - before);
                }
            }
            open = false;
            extra = 0;
            natural = 0;
        };
        const auto simple = [&](GlyphRef ref) {
            closeStretch();
            shown_.push_back(ref);
            placements_.push_back(GlyphPlacement{(ref.room - ref.advance) / 2, 0, 0, 0, {}, 0, {}});
        };
        std::size_t lastCluster = SIZE_MAX;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const std::size_t at = start + order_[i];
            if (hyphen && at + 1 == end) {
                GlyphRef ref = glyph(U'-');
                ref.room = cell_ ? *cell_ : ref.advance;
                simple(ref);
                styledAs(at);
            } else if (slots_[at].shaped) {
                if (slots_[at].back > at - start)
                    continue;  // its cluster began in the piece before, which drew it
                const std::size_t cluster = at - slots_[at].back;
                if (cluster == lastCluster)
                    continue;
                lastCluster = cluster;
                const Slot& slot = slots_[cluster];
                std::size_t length = 1;
                while (cluster + length < slots_.size() && slots_[cluster + length].shaped
                       && slots_[cluster + length].back == length)
                    ++length;
                if (!open)
                    stretch = shown_.size();
                open = true;
                extra += advances_[cluster] - slot.natural;
                natural += slot.natural;
                for (std::uint32_t g = 0; g < slot.count; ++g) {
                    const ShapedGlyph& shaped = pool_[slot.first + g];
                    GlyphRef ref = shaped.ref;
                    ref.room = shaped.advance;
                    GlyphPlacement place{0, shaped.shift, shaped.rise, 0, {}, 0, {}};
                    if (g == 0 && !slot.mapsBack) {
                        place.spanGlyphs = slot.count;
                        place.actualText = std::u32string_view(text_).substr(cluster, length);
                    }
                    shown_.push_back(ref);
                    placements_.push_back(place);
                }
                styledAs(cluster);
            } else if (mirrored_[i] != 0) {
                GlyphRef ref = glyph(Fonts::mirroredImage | text_[at]);
                ref.room = refs_[at].room;
                simple(ref);
                styledAs(at);
            } else if (refs_[at].font != GlyphRef::invisible) {
                simple(refs_[at]);
                styledAs(at);
            }
        }
        closeStretch();
        std::int64_t width = widened;
        for (const GlyphRef& ref : shown_)
            width += ref.room;
        return width;
    }

    static constexpr char32_t softHyphen = 0xAD;
    static constexpr std::size_t longestRun = 1024;

    // Out of the loop over a line's characters, which plain text keeps tight. at: after the SO.
    [[gnu::noinline]] void takeStyleMark(std::string_view line, std::size_t& at)
    {
        if (const std::optional<TextStyle> mark = styleMarkAt(line, at - 1)) {
            style_ = *mark;
            styled_ = true;
            at += styleMarkSize - 1;
        }
    }
    // The glyph's style beside it, the styles before it plain; bold in the bold face where there is
    // one, else the flow strokes the outlines.
    [[gnu::noinline]] void styleGlyph(GlyphRef& ref, char32_t c)
    {
        const bool boldFace = (style_ & styleBold) != 0 && glyphs_.hasBold();
        if (boldFace) {
            const std::int32_t room = ref.room;
            ref = boldGlyph(c);
            ref.room = room;
        }
        styles_.resize(refs_.size(), plainStyle);
        styles_.push_back(boldFace ? style_ & ~styleBold : style_);
    }

    // What the line needs of a character: its glyph, with the room it takes on the grid, and how it is
    // shaped.
    struct KnownGlyph {
        GlyphRef ref;
        Shaping shaping = Shaping::Simple;
        bool ready = false;
    };

    // A character's glyph does not change once it is drawn: the first 65536 characters keep theirs
    // here, without a call into the fonts or the grid's rules for every character.
    const KnownGlyph& knownGlyph(char32_t c)
    {
        if (c < knownCount && known_[c].ready)
            return known_[c];
        return learnGlyph(c);
    }
    [[gnu::noinline]] const KnownGlyph& learnGlyph(char32_t c)
    {
        KnownGlyph& known = c < knownCount ? known_[c] : other_;
        known.ref = glyph(c);
        if (known.ref.font != GlyphRef::invisible && cell_)
            known.ref.room = columns(c) * *cell_;
        known.shaping = shaping_ != nullptr ? shaping_->of(c) : Shaping::Simple;
        known.ready = c < knownCount;
        return known;
    }

    // A character's glyph as the fonts have it. The fonts were chosen for the characters of the first
    // pass: another one is news.
    GlyphRef glyph(char32_t c)
    {
        try {
            return glyphs_.glyph(c);
        } catch (const std::out_of_range&) {
            throw InputChanged(path_);
        }
    }
    GlyphRef boldGlyph(char32_t c)
    {
        try {
            return glyphs_.boldGlyph(c);
        } catch (const std::out_of_range&) {
            throw InputChanged(path_);
        }
    }

    // What a character of a shaped line holds: the first of its cluster the glyphs (in pool_), the
    // others how far back their cluster begins.
    struct Slot {
        std::uint32_t back = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::int64_t natural = 0;  // the width of the cluster's glyphs
        bool shaped = false;
        bool mapsBack = true;      // every glyph's code maps back to its part of the text
    };

    CidTextFlow& flow_;
    StyledFonts& glyphs_;
    std::int64_t limit_;
    std::optional<std::int32_t> cell_;
    const std::string& path_;
    bool rightToLeft_;  // as made; a decoration's, for each part it arranges
    bool paragraphRightToLeft_ = false;  // the line being written is a right-to-left paragraph
    WrapMode wrap_;
    std::int64_t truncated_ = 0;
    std::u32string text_;
    std::u32string piece_;
    std::vector<std::size_t> order_;
    std::vector<char32_t> mirrored_;
    std::vector<GlyphRef> refs_;
    std::vector<GlyphRef> shown_;
    std::vector<TextStyle> styles_;       // each of refs_'s, where the line is styled
    std::vector<TextStyle> shownStyles_;  // each of shown_'s
    std::vector<std::int64_t> advances_;
    const ShapingTable* shaping_;
    std::vector<Shaping> shapes_;          // of each character of text_, where the text has shaping
    std::vector<Slot> slots_;              // of each character of text_, where the line is shaped
    std::vector<ShapedGlyph> pool_;        // the glyphs of the line's shaped clusters
    std::vector<ShapedGlyph> run_;
    std::vector<GlyphPlacement> placements_;
    bool shapedLine_ = false;              // some character of the line is shaped
    bool midLine_ = false;  // text_, refs_ and advances_ hold the piece of a line not yet cut
    bool hidden_ = false;   // some character of the line is not drawn
    bool cut_ = false;      // the line was cut at the margin: the rest of it is left out
    TextStyle style_ = plainStyle;  // as the last style mark set it, which goes on from line to line
    bool styled_ = false;           // the line is drawn in a style of its own somewhere
    static constexpr char32_t knownCount = 0x10000;
    std::unique_ptr<KnownGlyph[]> known_ = std::make_unique<KnownGlyph[]>(knownCount);
    KnownGlyph other_;  // a character beyond the first 65536, looked up each time
};

// The default page of the options, its decorations drawn from decor.
DefaultPage pageLayout(const ReadingOptions& options, const PageDecor& decor)
{
    DefaultPage page;
    page.margins = options.margins;
    page.lastbreak = cp1252LastBreak;
    page.decor = &decor;
    if (options.standardWidths)
        page.widths = *options.standardWidths;
    page.wrap = options.wrap;
    page.wrapmarker = options.wrapMarker;
    page.columns = options.columns;
    return page;
}

// How the writer writes page. The default page compresses at the fastest level, on worker threads
// where it can: a third less processor time than level 3 for 6% more bytes, and its pages carry so
// little beside their text that the file stays under two fifths of the input.
WriterSettings writerSettings(const ReadingOptions& options, const DefaultPage& page)
{
    return WriterSettings{.keepleadingspaces = true, .compress = options.compress, .compressionlevel = 1,
                          .page = &page, .compressthreads = options.compressThreads};
}

// Whether the text has letters written from right to left.
bool holdsRightToLeft(const Census& census)
{
    UnicodeLibraries& libraries = unicodeLibraries();
    return std::any_of(census.characters.begin(), census.characters.end(),
                       [&](char32_t c) { return libraries.isRightToLeft(c); });
}

// Every text a page's decorations may draw, but the page numbers' digits.
std::string decorText(const PageDecor& decor)
{
    std::string text = decor.fields.name + decor.fields.path + decor.fields.date + decor.fields.title;
    for (const auto& line : {decor.header, decor.footer})
        if (line)
            for (const std::string& part : line->parts)
                text += part;
    return text;
}

// The decorations in Windows-1252 for the standard fonts, or nothing when a character is not in it
// (or came only in PDF 1.3, which the one pass over the text may not have asked for).
std::optional<PageDecor> cp1252Decor(const PageDecor& decor)
{
    PageDecor converted = decor;
    std::vector<std::string*> texts = {&converted.fields.name, &converted.fields.path, &converted.fields.date,
                                       &converted.fields.title};
    for (auto* line : {&converted.header, &converted.footer})
        if (*line)
            for (std::string& part : (*line)->parts)
                texts.push_back(&part);
    for (std::string* text : texts) {
        bool added = false;
        if (!isCp1252Text(*text, added) || added)
            return std::nullopt;
        toCp1252(*text);
        std::erase(*text, '\xAD');  // a soft hyphen shows only where a line breaks, and these never do
    }
    return converted;
}

// The bold face of the standard font the writer set up, for text with bold; none where the font has no
// other, and bold is drawn by stroking.
std::string boldFontName(const std::string& fontname)
{
    const StandardFont* font = standardFont(fontname);
    if (font == nullptr || boldOf(*font).name == font->name)
        return {};
    return std::string(boldOf(*font).name);
}

// Where the header's version stands: after "%PDF-" at the start of the file, which is the
// conversion's own new file wherever it can be written over.
constexpr std::uint64_t versionOffset = 5;

}  // namespace

bool UnicodeConverter::ConvertToPDF(const std::string& filename, const std::string& outputfile,
                                    const std::string& TextAuthor, const std::string& TextCreator,
                                    const std::string& TextKeywords, const std::string& TextSubject,
                                    const std::string& TextTitle, const std::string& FontName, std::int16_t FontSize,
                                    std::int16_t Rotation, float pwidth, float pheight, const ReadingOptions& options)
{
    options_ = options;
    if (options_.encoding.empty())
        options_.encoding = localeEncoding();
    state_.utf8properties = true;
    // An input the request refuses is refused in its own words, before anything is read.
    if (!Converter(state_, platform_).CheckFiles(filename, outputfile, Converter::InputRefusals::SayWhatItIs))
        return false;

    RereadableFiles files(platform_.files, filename);
    // A UTF-16 or UTF-32 file says so in its first bytes, whatever the locale. Under UTF-8 those bytes
    // are not valid, so that the mark is looked for only when the text fails there; under another
    // encoding it is looked for first. Bytes that are not valid are replaced in a decoded copy, which
    // every pass then reads as UTF-8. Standard input is looked at only once it is copied, so that its
    // conversion begins at its first byte.
    bool marked = false;
    const auto takeByteOrderMark = [&]() {
        marked = true;
        if (!options.encoding.empty())
            return false;
        const auto encoding = byteOrderMarkEncoding(files, filename);
        if (encoding)
            options_.encoding = *encoding;
        return encoding.has_value();
    };
    bool prepared = false;
    const auto prepareInput = [&]() {
        prepared = true;
        try {
            if (!namesUtf8(options_.encoding) && !marked)
                takeByteOrderMark();
            if (options_.replaceInvalid) {
                if (!marked)
                    takeByteOrderMark();
                replaceInvalidBytes(files, filename, options_.encoding);
            }
        } catch (const std::exception& error) {
            platform_.messages.notify(error);
            return false;
        }
        return true;
    };
    if (platform_.files.isRegularFile(filename) && !prepareInput())
        return false;
    // The classic writer gets Windows-1252 lines: one byte a character.
    const Platform platform{platform_.messages, files, platform_.clock, CodePage(CodePage::Kind::SingleByte)};
    // A font file, or a family that no standard font's name can stand for, is embedded whatever the text;
    // so is every text whose header or footer Windows-1252 cannot hold.
    const std::optional<PageDecor> standardDecor = cp1252Decor(options_.decor);
    const bool standardFonts = options_.fontFile.empty() && options_.standardFont && standardDecor;
    DefaultPage page = pageLayout(options_, options_.decor);
    // Lines cut short by WrapMode::None, said once the document is complete.
    std::int64_t truncated = 0;
    const auto sayCut = [&](bool done) {
        if (done && truncated > 0)
            platform_.messages.notify(filename + ": " + std::to_string(truncated) + (truncated == 1 ? " line was" : " lines were")
                                      + " cut at the right margin (--wrap=none)");
        return done;
    };
    if (options_.lineNumbers) {
        // The gutter takes the widest number the text can reach, before the first page.
        try {
            page.numberdigits = numberText(static_cast<std::int64_t>(lineCountBound(files, filename))).size();
        } catch (const std::exception& error) {
            platform_.messages.notify(error);
            return false;
        }
        page.numberwidth = page.widths['0'];
    }
    DefaultPage standardPage = page;
    if (standardDecor)
        standardPage.decor = &*standardDecor;
    const WriterSettings settings = writerSettings(options_, page);
    WriterSettings standardSettings = settings;
    standardSettings.page = &standardPage;
    if (!options_.standardWidths)
        standardSettings = WriterSettings{.keepleadingspaces = true, .compress = options_.compress};
    const auto convertThrough = [&](const Platform& through, const WriterSettings& writing,
                                    const Converter::Stages& stages) {
        return Converter(state_, through, writing)
            .ConvertToPDF(filename, outputfile, TextAuthor, TextCreator, TextKeywords, TextSubject, TextTitle,
                          FontName, FontSize, Rotation, pwidth, pheight, stages);
    };
    // A file that can be written over takes the text in one pass, in the hope that Windows-1252 holds
    // it all; where it does not, or the text is not valid, the conversion starts over below, as it does
    // for text with a terminal's controls, whose bold face the prolog must name.
    bool styled = false;
    if (standardFonts && platform_.files.canOverwriteOutput(outputfile) && (prepared || !options_.replaceInvalid)) {
        const DocState before = state_;
        bool startOver = false;
        state_.pdfversion = "1.2";
        const bool done = convertThrough(platform, standardSettings, [&](PdfWriter& writer) {
            Cp1252Lines lines(files, filename, options_.encoding, options_.tabSize, false, Cp1252Lines::Text::Unknown);
            lines.holdAtMost(options_.linePart);
            lines.styleTerminal(options_.ansi, false);
            writer.writeheader();
            writer.writeprolog();
            writer.writetext(lines);
            truncated = writer.truncatedlines();
            styled = lines.styled();
            // A file that cannot be written over after all is written again the known way.
            startOver = lines.interrupted()
                        || (lines.addedInPdf13() && (writer.output() == nullptr || !writer.output()->canOverwrite()));
            if (startOver) {
                state_.stagefailed = true;  // the request removes what was written, and says nothing
                return;
            }
            writer.endpdf();
            if (lines.addedInPdf13() && !state_.stagefailed && !state_.writeerror) {
                state_.pdfversion = "1.3";
                writer.output()->overwrite(versionOffset, state_.pdfversion);
            }
        });
        if (!startOver)
            return sayCut(done);
        state_ = before;
    }

    Census census;
    std::optional<std::uint64_t> length;
    // Pages end only with the text the census saw: one that grew or shrank since is refused whole.
    const auto checkUnchanged = [&] {
        if (files.fileLength(filename) != length)
            throw InputChanged(filename);
    };
    if (!prepared && !prepareInput())
        return false;
    try {
        for (bool taken = false; !taken;) {
            try {
                census = takeCensus(files, filename, options_.encoding, !standardFonts, options_.linePart);
                taken = true;
            } catch (const DecodeError& error) {
                if (error.offset >= 4 || marked || !takeByteOrderMark())
                    throw;
            }
        }
        length = files.fileLength(filename);  // standard input's is its copy's, made by the census
    } catch (const DecodeError& error) {
        reportDecodeError({&files, filename, options_.encoding}, error);
        return false;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
        return false;
    }

    if (census.windows1252 && standardFonts) {
        state_.pdfversion = census.pdf13 ? "1.3" : "1.2";
        return sayCut(convertThrough(platform, standardSettings, [&](PdfWriter& writer) {
            Cp1252Lines lines(files, filename, options_.encoding, options_.tabSize, census.composes,
                              Cp1252Lines::Text::Census);
            lines.holdAtMost(options_.linePart);
            lines.styleTerminal(options_.ansi, true);
            state_.boldfontname = styled || census.styled ? boldFontName(state_.fontname) : std::string();
            writer.writeheader();
            writer.writeprolog();
            writer.writetext(lines);
            truncated = writer.truncatedlines();
            checkUnchanged();
            writer.endpdf();
        }));
    }

    std::unique_ptr<Fonts> fonts;
    ShapingTable shaping;
    std::unique_ptr<Fonts> boldFonts;
    const bool rightToLeft = holdsRightToLeft(census);
    try {
        fonts = unicodeLibraries().openFonts(FontName, options_.fontFile);
        if (census.styled && options_.fontFile.empty())
            boldFonts = unicodeLibraries().openBoldFonts(FontName);
        if (!chooseFonts(*fonts, boldFonts.get(), {{&files, filename, options_.encoding}}, census,
                         decorText(options_.decor), rightToLeft, shaping))
            return false;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
        return false;
    }
    StyledFonts styledFonts(*fonts, boldFonts.get());
    state_.pdfversion = styledFonts.usesCff() ? "1.6" : "1.3";
    if (page.numberdigits > 0)
        page.numberwidth = fonts->glyph(U'0').advance;
    return sayCut(convertThrough(platform, settings, [&](PdfWriter& writer) {
        CidTextFlow flow(writer, state_, styledFonts);
        flow.begin();
        GlyphLines glyphLines(flow, styledFonts, writer.linelimit(), fonts->cellWidth(), filename, rightToLeft,
                              page.wrap, &shaping);
        // The decorations, proportional, in an order and shapes of their own.
        std::optional<GlyphLines> decorLines;
        if (options_.decor.any()) {
            decorLines.emplace(flow, styledFonts, writer.linelimit(), std::nullopt, filename, false, WrapMode::None,
                               &shaping);
            flow.arrangeDecorations(&*decorLines);
        }
        TextLines lines(files, filename, options_.encoding, options_.tabSize, census.composes, options_.linePart,
                        options_.ansi);
        std::string line;
        for (bool continues = false; lines.next(line, continues);)
            glyphLines.write(line, continues);
        truncated = glyphLines.truncated();
        checkUnchanged();
        flow.end();
        flow.finish(styledFonts.subsetFonts());
    }));
}

bool UnicodeConverter::ConvertToPDF(const std::vector<std::string>& filenames, const std::vector<DecorFields>& fields,
                                    const std::string& outputfile, const std::string& TextAuthor,
                                    const std::string& TextCreator, const std::string& TextKeywords,
                                    const std::string& TextSubject, const std::string& TextTitle,
                                    const std::string& FontName, std::int16_t FontSize, std::int16_t Rotation,
                                    float pwidth, float pheight, const ReadingOptions& options)
{
    options_ = options;
    if (options_.encoding.empty())
        options_.encoding = localeEncoding();
    state_.utf8properties = true;
    for (const std::string& filename : filenames)
        if (!Converter(state_, platform_).CheckFiles(filename, outputfile, Converter::InputRefusals::SayWhatItIs))
            return false;
    const auto failedIn = [&](const std::string& filename) {
        platform_.messages.notify(filename + ": the combined document '" + outputfile + "' was not written");
    };

    // Every input a named file: each pass opens it anew, or its decoded copy where bytes were replaced.
    FileSystem& files = platform_.files;
    const Platform platform{platform_.messages, files, platform_.clock, CodePage(CodePage::Kind::SingleByte)};
    std::vector<std::unique_ptr<RereadableFiles>> copies;
    std::vector<InputText> inputs;
    std::vector<PageDecor> decors(filenames.size(), options_.decor);
    std::vector<std::optional<PageDecor>> standardDecors;
    std::string decorChars;
    for (std::size_t file = 0; file < filenames.size(); ++file) {
        decors[file].fields = fields[file];
        standardDecors.push_back(cp1252Decor(decors[file]));
        decorChars += decorText(decors[file]) + fields[file].name;
    }
    const bool decorsFit = std::all_of(standardDecors.begin(), standardDecors.end(),
                                       [](const std::optional<PageDecor>& decor) { return decor.has_value(); });
    const bool standardFonts = options_.fontFile.empty() && options_.standardFont && options_.standardWidths && decorsFit;

    std::vector<Census> censuses;
    std::vector<std::optional<std::uint64_t>> lengths;
    Census all;
    std::uint64_t lines = 0;
    for (const std::string& filename : filenames) {
        // Each input in its own encoding: a byte-order mark's where it has one and none is asked for.
        copies.push_back(std::make_unique<RereadableFiles>(files, filename));
        RereadableFiles& input = *copies.back();
        inputs.push_back(InputText{&input, filename, options_.encoding});
        std::string& encoding = inputs.back().encoding;
        try {
            if (options.encoding.empty())
                encoding = byteOrderMarkEncoding(input, filename).value_or(encoding);
            if (options_.replaceInvalid)
                replaceInvalidBytes(input, filename, encoding);
            censuses.push_back(takeCensus(input, filename, encoding, !standardFonts));
            lengths.push_back(input.fileLength(filename));
            if (options_.lineNumbers)
                lines = std::max(lines, lineCountBound(input, filename));
        } catch (const DecodeError& error) {
            reportDecodeError(inputs.back(), error);
            failedIn(filename);
            return false;
        } catch (const std::exception& error) {
            platform_.messages.notify(error);
            failedIn(filename);
            return false;
        }
        const Census& census = censuses.back();
        all.windows1252 = all.windows1252 && census.windows1252;
        all.pdf13 = all.pdf13 || census.pdf13;
        all.styled = all.styled || census.styled;
        all.characters.insert(all.characters.end(), census.characters.begin(), census.characters.end());
    }
    std::sort(all.characters.begin(), all.characters.end());
    all.characters.erase(std::unique(all.characters.begin(), all.characters.end()), all.characters.end());
    // Pages end only with the text the census saw: a file that grew or shrank since is refused whole.
    const auto checkUnchanged = [&](std::size_t file) {
        if (inputs[file].files->fileLength(filenames[file]) != lengths[file])
            throw InputChanged(filenames[file]);
    };

    PageDecor decorNow;  // the open file's: the writer draws the decorations from here
    DefaultPage page = pageLayout(options_, decorNow);
    if (options_.lineNumbers)
        page.numberdigits = numberText(static_cast<std::int64_t>(lines)).size();
    const WriterSettings settings = writerSettings(options_, page);
    std::int64_t truncated = 0;
    std::size_t file = 0;  // the file being written
    const auto convertThrough = [&](const Converter::Stages& stages) {
        const bool done = Converter(state_, platform, settings)
                              .ConvertToPDF(filenames.front(), outputfile, TextAuthor, TextCreator, TextKeywords,
                                            TextSubject, TextTitle, FontName, FontSize, Rotation, pwidth, pheight, stages);
        if (!done)
            failedIn(filenames[std::min(file, filenames.size() - 1)]);
        else if (truncated > 0)
            platform_.messages.notify(std::to_string(truncated) + (truncated == 1 ? " line was" : " lines were")
                                      + " cut at the right margin (--wrap=none)");
        return done;
    };
    const auto beginFile = [&](PdfWriter& writer, bool standard) {
        decorNow = standard ? *standardDecors[file] : decors[file];
        writer.restartlinenumbers();
        state_.outline.push_back(OutlineEntry{fields[file].name, state_.pagecount + (standard ? 1 : 0)});
    };

    // The layout, made before the first file, keeps room for the header every file has.
    decorNow = decors.front();
    if (all.windows1252 && standardFonts) {
        state_.pdfversion = all.pdf13 ? "1.3" : "1.2";
        if (options_.lineNumbers)
            page.numberwidth = page.widths['0'];
        const bool styled = std::any_of(censuses.begin(), censuses.end(), [](const Census& census) { return census.styled; });
        return convertThrough([&](PdfWriter& writer) {
            state_.boldfontname = styled ? boldFontName(state_.fontname) : std::string();
            writer.writeheader();
            writer.writeprolog();
            for (file = 0; file < filenames.size(); ++file) {
                beginFile(writer, true);
                Cp1252Lines text(*inputs[file].files, filenames[file], inputs[file].encoding, options_.tabSize,
                                 censuses[file].composes, Cp1252Lines::Text::Census);
                text.styleTerminal(options_.ansi, true);
                writer.writetext(text);  // from a new page to the end of the file's decorations
                if (state_.stagefailed)
                    return;
                checkUnchanged(file);
            }
            truncated = writer.truncatedlines();
            writer.endpdf();
        });
    }

    std::unique_ptr<Fonts> fonts;
    ShapingTable shaping;
    std::unique_ptr<Fonts> boldFonts;
    const bool rightToLeft = holdsRightToLeft(all);
    try {
        fonts = unicodeLibraries().openFonts(FontName, options_.fontFile);
        if (all.styled && options_.fontFile.empty())
            boldFonts = unicodeLibraries().openBoldFonts(FontName);
        if (!chooseFonts(*fonts, boldFonts.get(), inputs, all, decorChars, rightToLeft, shaping))
            return false;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
        return false;
    }
    StyledFonts styledFonts(*fonts, boldFonts.get());
    state_.pdfversion = styledFonts.usesCff() ? "1.6" : "1.3";
    if (options_.lineNumbers)
        page.numberwidth = fonts->glyph(U'0').advance;
    return convertThrough([&](PdfWriter& writer) {
        CidTextFlow flow(writer, state_, styledFonts);
        // The decorations, proportional, in an order and shapes of their own.
        std::optional<GlyphLines> decorLines;
        if (options_.decor.any()) {
            decorLines.emplace(flow, styledFonts, writer.linelimit(), std::nullopt, filenames.front(), false,
                               WrapMode::None, &shaping);
            flow.arrangeDecorations(&*decorLines);
        }
        flow.begin();
        for (file = 0; file < filenames.size(); ++file) {
            if (file > 0)
                flow.nextfile();
            beginFile(writer, false);
            GlyphLines glyphLines(flow, styledFonts, writer.linelimit(), fonts->cellWidth(), filenames[file],
                                  rightToLeft, page.wrap, &shaping);
            TextLines text(*inputs[file].files, filenames[file], inputs[file].encoding, options_.tabSize,
                           censuses[file].composes, options_.linePart, options_.ansi);
            std::string line;
            for (bool continues = false; text.next(line, continues);)
                glyphLines.write(line, continues);
            truncated += glyphLines.truncated();
            checkUnchanged(file);
        }
        flow.end();
        flow.finish(styledFonts.subsetFonts());
    });
}

void UnicodeConverter::replaceInvalidBytes(RereadableFiles& files, const std::string& filename, std::string& encoding)
{
    const RereadableFiles::Replaced replaced = files.decodeInputReplacing(encoding);
    const std::string from = encoding;
    encoding = "UTF-8";
    if (replaced.count == 0)
        return;
    const Occurrence at = positionOf(files, filename, encoding, replaced.first);
    platform_.messages.notify(filename + ": U+FFFD stands for bytes that are not valid text in this encoding (" + from
                              + ") in " + std::to_string(replaced.count) + (replaced.count == 1 ? " place" : " places")
                              + ", the first at " + filename + ":" + std::to_string(at.line) + ":"
                              + std::to_string(at.column) + ".");
}

void UnicodeConverter::reportDecodeError(const InputText& input, const DecodeError& error)
{
    FileSystem& files = *input.files;
    const std::string& filename = input.filename;
    const Occurrence at = positionOf(files, filename, input.encoding, error.offset);
    std::string message = filename + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": "
                          + error.what() + " (" + input.encoding + "): " + bytesAt(files, filename, error.offset);
    const std::vector<std::string> encodings = encodingsThatDecode(files, filename, input.encoding);
    for (std::size_t i = 0; i < encodings.size(); ++i)
        message += (i == 0 ? "\r--encoding=" : " or --encoding=") + encodings[i];
    if (!encodings.empty())
        message += encodings.size() == 1 ? " decodes the whole file." : " decode the whole file.";
    message += "\r--invalid=replace converts it with U+FFFD in place of such bytes.";
    platform_.messages.notify(message);
}

bool UnicodeConverter::chooseFonts(Fonts& fonts, Fonts* bold, const std::vector<InputText>& inputs,
                                   const Census& census, const std::string& decor, bool rightToLeft,
                                   ShapingTable& shaping)
{
    // Every character that may be drawn: ASCII, which the first pass does not count, and the rest;
    // those that a page never draws are not looked for.
    UnicodeLibraries& libraries = unicodeLibraries();
    std::vector<char32_t> wanted;
    for (char32_t c = U' '; c < 0x7F; ++c)
        wanted.push_back(c);
    for (char32_t c : census.characters) {
        if (libraries.isDefaultIgnorable(c)) {
            fonts.drawNothing(c);
            if (bold != nullptr)
                bold->drawNothing(c);
        } else
            wanted.push_back(c);
    }
    // The decorations' characters are drawn, shaped and put in order as the text's are.
    std::vector<char32_t> decorCharacters;
    for (std::size_t at = 0; at < decor.size();) {
        const char32_t c = nextCodePointChecked(decor, at);
        if (c < 0x7F || isControl(c))
            continue;
        // A right-to-left mark, drawn as nothing, still puts its part in the bidirectional order.
        rightToLeft = rightToLeft || libraries.isRightToLeft(c);
        if (libraries.isDefaultIgnorable(c)) {
            fonts.drawNothing(c);
            if (bold != nullptr)
                bold->drawNothing(c);
        } else {
            wanted.push_back(c);
            decorCharacters.push_back(c);
        }
    }
    // A right-to-left run draws its brackets as their mirror images, which the text may not hold.
    std::vector<std::pair<char32_t, char32_t>> mirrors;
    if (rightToLeft) {
        for (char32_t c : wanted)
            if (const char32_t image = libraries.mirror(c); image != c)
                mirrors.emplace_back(c, image);
        for (const auto& [c, image] : mirrors)
            wanted.push_back(image);
    }
    const std::vector<char32_t> missing = fonts.resolve(wanted);
    // A summary for each input that uses a missing character.
    bool refused = false;
    for (const InputText& input : missing.empty() ? std::vector<InputText>{} : inputs) {
        const std::string report = missingCharactersReport(
            input.filename, findOccurrences(*input.files, input.filename, input.encoding, missing),
            options_.replaceMissing, libraries);
        if (!report.empty()) {
            platform_.messages.notify(report);
            refused = !options_.replaceMissing;
        }
    }
    if (refused)
        return false;
    // ASCII that no font has, the page numbers' digits among it, is drawn as .notdef too.
    for (char32_t c : missing)
        fonts.drawAsNotdef(c);
    for (const auto& [c, image] : mirrors)
        fonts.drawMirrored(c, image);
    // Characters drawn as .notdef or not at all are never shaped.
    const std::unordered_set<char32_t> notShaped(missing.begin(), missing.end());
    const auto addShaping = [&](const std::vector<char32_t>& characters) {
        for (char32_t c : characters)
            if (notShaped.count(c) == 0 && !libraries.isDefaultIgnorable(c))
                shaping.add(c, libraries.shaping(c));
    };
    addShaping(census.characters);
    addShaping(decorCharacters);
    // The bold faces draw the same characters; what none of them has is drawn as the regular fonts do.
    if (bold != nullptr) {
        for (char32_t c : bold->resolve(wanted))
            bold->drawAsNotdef(c);
        for (const auto& [c, image] : mirrors)
            bold->drawMirrored(c, image);
    }
    return true;
}

}  // namespace brevund
