// The lines of a block taken from lists of their ends: a lister compares each 64 bytes of a stretch once,
// however many lines they hold, and lists every line end of the stretch with the bytes of each kind
// before it, so that taking a line takes no branch on where its end falls and no count of bits. What a
// line end is and which bytes are counted is the Kind's (simd/lines.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "simd/lines.h"

namespace brevund {

template <typename Kind>
class MaskedLinesOf {
public:
    using Traits = typename Kind::Traits;
    using Listing = StretchListing<Kind>;
    using Lister = StretchLister<Kind>;

    static constexpr bool findsHighBytes = Kind::findsHighBytes;

    MaskedLinesOf(Lister lister, std::string_view block) : lister_(lister), block_(block) {}

    // The offset of the next line end after the one given last (the first of the block at the first
    // call), or the block's size when none is left. Adds to traits the bytes between the two: line
    // ends are none of the bytes it counts, so a line that starts after a LF takes the same.
    [[gnu::always_inline]] std::size_t next(Traits& traits)
    {
        while (taken_ == listing_.count) {
            if (listedTo_ == block_.size()) {
                add(traits, listing_.total, kindIndexes);
                return block_.size();
            }
            load();
        }
        const typename Listing::End& end = listing_.ends[taken_++];
        add(traits, end.before, kindIndexes);
        return start_ + end.at;
    }

private:
    static constexpr auto kindIndexes = std::make_index_sequence<Kind::kinds>();

    // Adds the bytes of each kind from the last end given to the place whose counts in the stretch are
    // before. Each kind written out, not looped over, which the compiler would keep a loop through memory.
    template <std::size_t... kind>
    [[gnu::always_inline]] void add(Traits& traits, const std::array<std::uint16_t, Kind::kinds>& before,
                                    std::index_sequence<kind...>)
    {
        (addKind<kind>(traits, before[kind]), ...);
    }
    template <std::size_t kind>
    [[gnu::always_inline]] void addKind(Traits& traits, std::size_t before)
    {
        Kind::template add<kind>(traits, pending_[kind] + before);
        pending_[kind] = 0 - before;  // wraps: the next end's count in the stretch brings it back
    }

    // Lists the next stretch. A walk starts with two chunks and doubles them, so that one that stops
    // early has compared few bytes it did not need.
    void load()
    {
        for (std::size_t kind = 0; kind < Kind::kinds; ++kind)
            pending_[kind] += listing_.total[kind];  // the rest of the stretch before
        const std::size_t size = std::min(stretchSize_, block_.size() - listedTo_);
        stretchSize_ = std::min(stretchSize_ * 2, Listing::stretchBytes);
        lister_(block_.data() + listedTo_, size, listing_);
        start_ = listedTo_;
        listedTo_ += size;
        taken_ = 0;
    }

    Lister lister_;
    std::string_view block_;
    std::size_t stretchSize_ = 2 * 64;
    std::size_t start_ = 0;     // where the stretch listed begins in the block
    std::size_t listedTo_ = 0;  // where it ends
    std::size_t taken_ = 0;     // the ends of the listing given
    std::array<std::size_t, Kind::kinds> pending_{};  // the bytes of each kind from the last end given to start_, less
    Listing listing_;
};

using MaskedLines = MaskedLinesOf<CarriageReturnLines>;

}  // namespace brevund
