// Eight bytes in a general-purpose register, a byte at a time, for the kernels written once over a
// vector (simd/generic/) where no vector unit is at hand. Included inside the portable namespace of
// simd/portable/kernels.cpp.

struct Mask {
    std::uint64_t m;  // a bit a byte
    Mask operator|(Mask other) const { return {m | other.m}; }
    Mask operator&(Mask other) const { return {m & other.m}; }
    std::uint64_t bits() const { return m; }
    bool any() const { return m != 0; }
};

struct Vector {
    static constexpr std::size_t size = 8;
    unsigned char b[8];

    static Vector load(const char* bytes)
    {
        Vector vector;
        std::memcpy(vector.b, bytes, size);
        return vector;
    }
    static Vector loadFirst(const char* bytes, std::size_t count)
    {
        Vector vector{};
        std::memcpy(vector.b, bytes, count);
        return vector;
    }

    template <typename Test>
    Mask where(Test test) const
    {
        std::uint64_t found = 0;
        for (std::size_t at = 0; at < size; ++at)
            found |= test(b[at]) ? std::uint64_t{1} << at : 0;
        return {found};
    }
    Mask eq(unsigned char byte) const { return where([byte](unsigned char c) { return c == byte; }); }
    Mask high() const { return where([](unsigned char c) { return c >= 0x80; }); }
    Mask signedBelow(signed char byte) const { return where([byte](unsigned char c) { return static_cast<signed char>(c) < byte; }); }
    Mask inRange(unsigned char first, unsigned char last) const
    {
        return where([first, last](unsigned char c) { return c >= first && c <= last; });
    }
    Vector without(unsigned char bitsOff) const
    {
        Vector vector;
        for (std::size_t at = 0; at < size; ++at)
            vector.b[at] = static_cast<unsigned char>(b[at] & ~bitsOff);
        return vector;
    }
    template <const ByteSet& set>
    Mask in() const
    {
        return where([](unsigned char c) { return set.contains(c); });
    }
};
