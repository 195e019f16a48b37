// The lines of a block taken from bitmaps of its bytes: each 64 bytes are compared once, however many
// lines they hold. The line ends of a stretch of the block are listed first, and the bytes of
// each kind before a position are counted from running totals, so that taking a line takes no branch
// on where its end falls. What a line end is and which bytes are counted is the Kind's: the classic
// reading's carriage returns here, the default reading's LF and CR in text/lineendscan.h.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "pdf/linescan.h"

namespace brevund {

// The classic reading's lines: they end at carriage returns, and each counts its escapes and form feeds.
struct CarriageReturnLines {
    using Masks = ChunkMasks;
    using Traits = LineTraits;
    static constexpr std::size_t kinds = 2;  // the kinds of byte counted
    static constexpr bool findsHighBytes = false;  // see MaskedLinesOf::findsHighBytes

    [[gnu::always_inline]] static std::uint64_t ends(const Masks& masks) { return masks.crs; }
    [[gnu::always_inline]] static std::array<std::uint64_t, kinds> counted(const Masks& masks)
    {
        return {masks.escapes, masks.formfeeds};
    }
    // Adds to traits the count bytes of the kind (the index in counted) between two ends.
    template <std::size_t kind>
    [[gnu::always_inline]] static void add(Traits& traits, std::size_t count)
    {
        if constexpr (kind == 0)
            traits.escapes += count;
        else
            traits.formfeed |= count != 0;
    }
};

template <typename Kind>
class MaskedLinesOf {
public:
    using Masks = typename Kind::Masks;
    using Traits = typename Kind::Traits;
    using Masker = void (*)(const char* data, std::size_t count, Masks* masks);

    // The most chunks masked at a time, their masks and lists in the first-level cache. A walk starts
    // with two and doubles them, so that one that stops early has compared few bytes it did not need.
    static constexpr std::size_t stretchChunks = 16;

    static constexpr bool findsHighBytes = Kind::findsHighBytes;  // see next

    MaskedLinesOf(Masker masker, std::string_view block) : masker_(masker), block_(block) {}

    // The offset of the next line end after the one given last (the first of the block at the
    // first call), or the block's size when none is left. Adds to traits the bytes between the two:
    // line ends are none of the bytes it counts, so a line that starts after a LF takes the same.
    [[gnu::always_inline]] std::size_t next(Traits& traits)
    {
        std::size_t end = block_.size();
        while (taken_ == listed_) {
            if (last_ * 64 >= block_.size())
                return last_ == 0 ? end : countTo(end, traits);  // nothing loaded: an empty block
            load(last_);
        }
        end = first_ * 64 + ends_[taken_++];
        return countTo(end, traits);
    }

private:
    using Counts = std::array<std::size_t, Kind::kinds>;
    static constexpr auto kindIndexes = std::make_index_sequence<Kind::kinds>();

    // Each kind written out rather than looped over, which the compiler would keep a loop through memory,
    // and each on its own: counts stored one at a time and loaded as a vector would wait on the stores.
    template <std::size_t... kind>
    [[gnu::always_inline]] void countTo(Traits& traits, const Counts& running, const std::array<std::uint64_t, Kind::kinds>& masks,
                                        std::uint64_t mask, std::index_sequence<kind...>)
    {
        (countKind<kind>(traits, running[kind] + static_cast<std::size_t>(std::popcount(masks[kind] & mask))), ...);
    }
    template <std::size_t kind>
    [[gnu::always_inline]] void countKind(Traits& traits, std::size_t now)
    {
        Kind::template add<kind>(traits, now - counted_[kind]);
        counted_[kind] = now;
    }

    // counts with the bytes of each kind that mask selects added.
    template <std::size_t... kind>
    [[gnu::always_inline]] static Counts added(const Counts& counts, const std::array<std::uint64_t, Kind::kinds>& masks,
                                               std::uint64_t mask, std::index_sequence<kind...>)
    {
        return Counts{(counts[kind] + static_cast<std::size_t>(std::popcount(masks[kind] & mask)))...};
    }

    // Adds the bytes from the last end given to end; returns end.
    [[gnu::always_inline]] std::size_t countTo(std::size_t end, Traits& traits)
    {
        const std::size_t chunk = end / 64 - first_;
        const std::uint64_t before = (std::uint64_t{1} << (end % 64)) - 1;
        countTo(traits, before_[chunk], Kind::counted(masks_[chunk]), before, kindIndexes);
        return end;
    }

    // Masks the stretch that begins at chunk, lists its line ends and keeps the running totals.
    // The block's last bytes, short of a chunk, are masked from a copy padded with zero bytes, which
    // match nothing.
    [[gnu::always_inline]] void load(std::size_t chunk)
    {
        const std::size_t whole = block_.size() / 64;
        const std::size_t stretch = stretchSize_;
        stretchSize_ = std::min(stretch * 2, stretchChunks);
        std::size_t count = std::min(stretch, whole > chunk ? whole - chunk : 0);
        masker_(block_.data() + chunk * 64, count, masks_.data());
        if (count < stretch && (chunk + count) * 64 < block_.size()) {
            std::array<char, 64> padded{};
            std::memcpy(padded.data(), block_.data() + (chunk + count) * 64, block_.size() - (chunk + count) * 64);
            masker_(padded.data(), 1, &masks_[count]);
            ++count;
        }
        masks_[count] = Masks{};  // the chunk after the stretch: the block's size may fall at its start
        before_[0] = first_ == last_ ? Counts{} : before_[last_ - first_];
        taken_ = 0;
        listed_ = 0;
        for (std::size_t at = 0; at < count; ++at) {
            before_[at + 1] = added(before_[at], Kind::counted(masks_[at]), ~std::uint64_t{0}, kindIndexes);
            // Four ends written whatever the chunk holds, most chunks holding no more: no branch on how many.
            const auto base = static_cast<std::uint32_t>(at * 64);
            std::uint64_t marked = Kind::ends(masks_[at]);
            const auto found = static_cast<std::size_t>(std::popcount(marked));
            for (std::size_t slot = 0; slot < 4; ++slot) {
                ends_[listed_ + slot] = base + static_cast<std::uint32_t>(std::countr_zero(marked));
                marked &= marked - 1;
            }
            for (std::size_t slot = 4; slot < found; ++slot) {
                ends_[listed_ + slot] = base + static_cast<std::uint32_t>(std::countr_zero(marked));
                marked &= marked - 1;
            }
            listed_ += found;
        }
        first_ = chunk;
        last_ = chunk + count;
    }

    Masker masker_;
    std::string_view block_;
    std::size_t stretchSize_ = 2;
    std::size_t first_ = 0;  // the chunks masks_ holds: first_ to last_ - 1
    std::size_t last_ = 0;
    std::array<Masks, stretchChunks + 1> masks_;
    std::array<Counts, stretchChunks + 1> before_;  // the bytes of each kind in the block before each chunk
    std::array<std::uint32_t, stretchChunks * 64 + 4> ends_;  // the line ends of the stretch, from its start
    std::size_t listed_ = 0;
    std::size_t taken_ = 0;
    Counts counted_{};  // the bytes of each kind before the last end given
};

using MaskedLines = MaskedLinesOf<CarriageReturnLines>;

}  // namespace brevund
