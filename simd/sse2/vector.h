// Sixteen bytes in an SSE2 register, for the kernels written once over a vector (simd/generic/).
// Included inside the SSE2 region and namespace of simd/sse2/kernels.cpp.

struct Mask {
    __m128i m;  // a byte's top bit: whether it is in
    [[gnu::always_inline]] Mask operator|(Mask other) const { return {_mm_or_si128(m, other.m)}; }
    [[gnu::always_inline]] Mask operator&(Mask other) const { return {_mm_and_si128(m, other.m)}; }
    [[gnu::always_inline]] std::uint64_t bits() const { return static_cast<std::uint32_t>(_mm_movemask_epi8(m)); }
    [[gnu::always_inline]] bool any() const { return _mm_movemask_epi8(m) != 0; }
};

struct Vector {
    static constexpr std::size_t size = 16;
    __m128i v;

    [[gnu::always_inline]] static Vector load(const char* bytes) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))}; }
    // The first count bytes (fewer than size), zeros after them; nothing is read past them.
    [[gnu::always_inline]] static Vector loadFirst(const char* bytes, std::size_t count)
    {
        alignas(16) char copy[16] = {};
        std::memcpy(copy, bytes, count);
        return {_mm_load_si128(reinterpret_cast<const __m128i*>(copy))};
    }

    [[gnu::always_inline]] void store(char* bytes) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), v); }

    [[gnu::always_inline]] Mask eq(unsigned char byte) const { return {_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(byte)))}; }
    // Bytes from 80 on: a byte's own top bit is what bits() takes.
    [[gnu::always_inline]] Mask high() const { return {v}; }
    [[gnu::always_inline]] Mask signedBelow(signed char byte) const { return {_mm_cmplt_epi8(v, _mm_set1_epi8(byte))}; }
    // Bytes from first to last: a subtraction moves the range to the bottom of the signed bytes, where
    // one signed comparison tests it.
    [[gnu::always_inline]] Mask inRange(unsigned char first, unsigned char last) const
    {
        const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(first + 0x80)));
        return {_mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(last - first + 1 - 0x80)))};
    }
    [[gnu::always_inline]] Vector without(unsigned char bitsOff) const { return {_mm_andnot_si128(_mm_set1_epi8(static_cast<char>(bitsOff)), v)}; }
    // Without a byte shuffle: the set's runs one after another.
    template <const ByteSet& set>
    [[gnu::always_inline]] Mask in() const
    {
        Mask found{_mm_setzero_si128()};
        for (std::size_t run = 0; run < set.runCount; ++run)
            found = found | (set.runs[run].first == set.runs[run].last ? eq(set.runs[run].first)
                                                                      : inRange(set.runs[run].first, set.runs[run].last));
        return found;
    }
};
