// Sixty-four bytes as as many of the ISA's vectors as they take, with the same calls as one vector: the
// unit of the kernels that make a bit for every byte of a chunk. Written once for every ISA; included
// inside each ISA's region and namespace, after its Vector.

struct Block64 {
    static constexpr std::size_t size = 64;
    // 64 / Vector::size, so a 16-byte Vector gives 4 parts and a 64-byte Vector gives 1; part at
    // holds bytes at * Vector::size onward.
    static constexpr std::size_t parts = 64 / Vector::size;
    Vector part[parts];

    // One Mask for each part, kept apart so that combining tests stays in vector masks until
    // bits() builds the single 64-bit word.
    struct Masks {
        Mask part[parts];
        [[gnu::always_inline]] Masks operator|(const Masks& other) const
        {
            Masks both;
            // Part by part; a byte's result never crosses into another part, so the two operands'
            // parts line up.
            for (std::size_t at = 0; at < parts; ++at)
                both.part[at] = part[at] | other.part[at];
            return both;
        }
        [[gnu::always_inline]] Masks operator&(const Masks& other) const
        {
            Masks both;
            for (std::size_t at = 0; at < parts; ++at)
                both.part[at] = part[at] & other.part[at];
            return both;
        }
        [[gnu::always_inline]] std::uint64_t bits() const
        {
            std::uint64_t all = 0;
            // Part at's bit i becomes bit at * Vector::size + i, so with 16-byte vectors byte 35
            // is part 2's bit 3.
            for (std::size_t at = 0; at < parts; ++at)
                all |= part[at].bits() << (at * Vector::size);
            return all;
        }
        [[gnu::always_inline]] bool any() const
        {
            // The parts are or-ed first, so only one test of the combined Mask is made.
            Mask all = part[0];
            for (std::size_t at = 1; at < parts; ++at)
                all = all | part[at];
            return all.any();
        }
    };

    [[gnu::always_inline]] static Block64 load(const char* bytes)
    {
        Block64 block;
        // Every part loads whole, so all 64 bytes at bytes must be readable.
        for (std::size_t at = 0; at < parts; ++at)
            block.part[at] = Vector::load(bytes + at * Vector::size);
        return block;
    }
    // The first count bytes (fewer than 64), zeros after them; nothing is read past them.
    [[gnu::always_inline]] static Block64 loadFirst(const char* bytes, std::size_t count)
    {
        Block64 block;
        for (std::size_t at = 0; at < parts; ++at) {
            const std::size_t from = at * Vector::size;
            // A part loads whole where count reaches its end, partly where count falls inside it,
            // and with 0 bytes where count lies at or before its start: count 20 with 16-byte
            // vectors gives part 0 whole, part 1 four bytes, parts 2 and 3 none.
            block.part[at] = count >= from + Vector::size ? Vector::load(bytes + from)
                                                          : Vector::loadFirst(bytes + from, count > from ? count - from : 0);
        }
        return block;
    }

    [[gnu::always_inline]] Masks eq(unsigned char byte) const
    {
        Masks masks;
        for (std::size_t at = 0; at < parts; ++at)
            masks.part[at] = part[at].eq(byte);
        return masks;
    }
    [[gnu::always_inline]] Masks high() const
    {
        Masks masks;
        for (std::size_t at = 0; at < parts; ++at)
            masks.part[at] = part[at].high();
        return masks;
    }
    [[gnu::always_inline]] Masks signedBelow(signed char byte) const
    {
        Masks masks;
        for (std::size_t at = 0; at < parts; ++at)
            masks.part[at] = part[at].signedBelow(byte);
        return masks;
    }
    [[gnu::always_inline]] Masks inRange(unsigned char first, unsigned char last) const
    {
        Masks masks;
        for (std::size_t at = 0; at < parts; ++at)
            masks.part[at] = part[at].inRange(first, last);
        return masks;
    }
    [[gnu::always_inline]] Block64 without(unsigned char bitsOff) const
    {
        Block64 block;
        for (std::size_t at = 0; at < parts; ++at)
            block.part[at] = part[at].without(bitsOff);
        return block;
    }
    // set is a reference template parameter, so it must name an object of static storage, such as
    // an inline constexpr ByteSet.
    template <const ByteSet& set>
    [[gnu::always_inline]] Masks in() const
    {
        Masks masks;
        for (std::size_t at = 0; at < parts; ++at)
            masks.part[at] = part[at].template in<set>();
        return masks;
    }
};
