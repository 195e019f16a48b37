// The lines of a block taken from bitmaps of its bytes: each 64 bytes are compared once, however many
// lines they hold. The carriage returns of a stretch of the block are listed first, and the bytes of
// each kind before a position are counted from running totals, so that taking a line takes no branch
// on where its end falls.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pdf/linescan.h"

namespace brevund {

class MaskedLines {
public:
    // The most chunks masked at a time, their masks and lists in the first-level cache. A walk starts
    // with two and doubles them, so that one that stops early has compared few bytes it did not need.
    static constexpr std::size_t stretchChunks = 16;

    static constexpr bool findsHighBytes = false;  // see next

    MaskedLines(ChunkMasker masker, std::string_view block) : masker_(masker), block_(block) {}

    // The offset of the next carriage return after the one given last (the first of the block at the
    // first call), or the block's size when none is left. Adds to traits the bytes between the two:
    // line ends are none of the bytes it counts, so a line that starts after a LF takes the same.
    [[gnu::always_inline]] std::size_t next(LineTraits& traits)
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
    struct Counts {
        std::size_t escapes;
        std::size_t formfeeds;
    };

    // Adds the bytes from the last end given to end; returns end.
    [[gnu::always_inline]] std::size_t countTo(std::size_t end, LineTraits& traits)
    {
        const std::size_t chunk = end / 64 - first_;
        const std::uint64_t before = (std::uint64_t{1} << (end % 64)) - 1;
        const ChunkMasks& masks = masks_[chunk];
        const Counts& running = before_[chunk];
        const Counts now{running.escapes + static_cast<std::size_t>(std::popcount(masks.escapes & before)),
                         running.formfeeds + static_cast<std::size_t>(std::popcount(masks.formfeeds & before))};
        traits.escapes += now.escapes - counted_.escapes;
        traits.formfeed |= now.formfeeds != counted_.formfeeds;
        counted_ = now;
        return end;
    }

    // Masks the stretch that begins at chunk, lists its carriage returns and keeps the running totals.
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
        masks_[count] = ChunkMasks{};  // the chunk after the stretch: the block's size may fall at its start
        before_[0] = first_ == last_ ? Counts{} : before_[last_ - first_];
        taken_ = 0;
        listed_ = 0;
        for (std::size_t at = 0; at < count; ++at) {
            const ChunkMasks& masks = masks_[at];
            before_[at + 1] = Counts{before_[at].escapes + static_cast<std::size_t>(std::popcount(masks.escapes)),
                                     before_[at].formfeeds + static_cast<std::size_t>(std::popcount(masks.formfeeds))};
            // Four ends written whatever the chunk holds, most chunks holding no more: no branch on how many.
            const auto base = static_cast<std::uint32_t>(at * 64);
            std::uint64_t crs = masks.crs;
            const auto found = static_cast<std::size_t>(std::popcount(crs));
            for (std::size_t slot = 0; slot < 4; ++slot) {
                ends_[listed_ + slot] = base + static_cast<std::uint32_t>(std::countr_zero(crs));
                crs &= crs - 1;
            }
            for (std::size_t slot = 4; slot < found; ++slot) {
                ends_[listed_ + slot] = base + static_cast<std::uint32_t>(std::countr_zero(crs));
                crs &= crs - 1;
            }
            listed_ += found;
        }
        first_ = chunk;
        last_ = chunk + count;
    }

    ChunkMasker masker_;
    std::string_view block_;
    std::size_t stretchSize_ = 2;
    std::size_t first_ = 0;  // the chunks masks_ holds: first_ to last_ - 1
    std::size_t last_ = 0;
    std::array<ChunkMasks, stretchChunks + 1> masks_;
    std::array<Counts, stretchChunks + 1> before_;  // the bytes of each kind in the block before each chunk
    std::array<std::uint32_t, stretchChunks * 64 + 4> ends_;  // the carriage returns of the stretch, from its start
    std::size_t listed_ = 0;
    std::size_t taken_ = 0;
    Counts counted_{};  // the bytes of each kind before the last end given
};

}  // namespace brevund
