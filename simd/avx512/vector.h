// Sixty-four bytes in an AVX-512 register, for the kernels written once over a vector (simd/generic/).
// Included inside the AVX-512 region and namespace of simd/avx512/kernels.cpp.

struct Mask {
    std::uint64_t m;  // a bit a byte, straight from the compares
    [[gnu::always_inline]] Mask operator|(Mask other) const { return {m | other.m}; }
    [[gnu::always_inline]] Mask operator&(Mask other) const { return {m & other.m}; }
    [[gnu::always_inline]] std::uint64_t bits() const { return m; }
    [[gnu::always_inline]] bool any() const { return m != 0; }
};

struct Vector {
    static constexpr std::size_t size = 64;
    __m512i v;

    [[gnu::always_inline]] static Vector load(const char* bytes) { return {_mm512_loadu_si512(bytes)}; }
    // The first count bytes (fewer than size), zeros after them: a masked load reads nothing past them.
    [[gnu::always_inline]] static Vector loadFirst(const char* bytes, std::size_t count)
    {
        return {_mm512_maskz_loadu_epi8(_bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count)), bytes)};
    }

    [[gnu::always_inline]] void store(char* bytes) const { _mm512_storeu_si512(bytes, v); }

    [[gnu::always_inline]] Mask eq(unsigned char byte) const { return {_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(byte)))}; }
    [[gnu::always_inline]] Mask high() const { return {_mm512_movepi8_mask(v)}; }
    [[gnu::always_inline]] Mask signedBelow(signed char byte) const { return {_mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(byte))}; }
    [[gnu::always_inline]] Mask inRange(unsigned char first, unsigned char last) const
    {
        return {_mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(static_cast<char>(first))),
                                       _mm512_set1_epi8(static_cast<char>(last - first)))};
    }
    // Sixteen bytes in each lane, for a shuffle. Through the zero-masking form, whose plain form this
    // compiler's header warns about.
    [[gnu::always_inline]] static __m512i table(const unsigned char* bytes)
    {
        return _mm512_maskz_broadcast_i32x4(static_cast<__mmask16>(0xFFFF), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
    }
    [[gnu::always_inline]] Vector without(unsigned char bitsOff) const
    {
        return {_mm512_and_si512(v, _mm512_set1_epi8(static_cast<char>(~bitsOff)))};
    }
    // Each half of every byte looks up its table: the byte is in the set where the two share a bit.
    template <const ByteSet& set>
    [[gnu::always_inline]] Mask in() const
    {
        const __m512i low = table(set.low.data());
        const __m512i high = table(set.high.data());
        const __m512i nibble = _mm512_set1_epi8(0x0F);
        const __m512i halves = _mm512_and_si512(_mm512_srli_epi16(v, 4), nibble);
        return {_mm512_test_epi8_mask(_mm512_shuffle_epi8(low, _mm512_and_si512(v, nibble)), _mm512_shuffle_epi8(high, halves))};
    }
};
