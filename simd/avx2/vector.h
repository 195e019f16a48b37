// Thirty-two bytes in an AVX2 register, for the kernels written once over a vector (simd/generic/).
// Included inside the AVX2 region and namespace of simd/avx2/kernels.cpp.

struct Mask {
    __m256i m;  // a byte's top bit: whether it is in
    [[gnu::always_inline]] Mask operator|(Mask other) const { return {_mm256_or_si256(m, other.m)}; }
    [[gnu::always_inline]] Mask operator&(Mask other) const { return {_mm256_and_si256(m, other.m)}; }
    [[gnu::always_inline]] std::uint64_t bits() const { return static_cast<std::uint32_t>(_mm256_movemask_epi8(m)); }
    [[gnu::always_inline]] bool any() const { return _mm256_movemask_epi8(m) != 0; }
};

struct Vector {
    static constexpr std::size_t size = 32;
    __m256i v;

    [[gnu::always_inline]] static Vector load(const char* bytes) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes))}; }
    // The first count bytes (fewer than size), zeros after them; nothing is read past them.
    [[gnu::always_inline]] static Vector loadFirst(const char* bytes, std::size_t count)
    {
        alignas(32) char copy[32] = {};
        std::memcpy(copy, bytes, count);
        return {_mm256_load_si256(reinterpret_cast<const __m256i*>(copy))};
    }

    [[gnu::always_inline]] void store(char* bytes) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), v); }

    [[gnu::always_inline]] Mask eq(unsigned char byte) const { return {_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(byte)))}; }
    // Bytes from 80 on: a byte's own top bit is what bits() takes.
    [[gnu::always_inline]] Mask high() const { return {v}; }
    [[gnu::always_inline]] Mask signedBelow(signed char byte) const { return {_mm256_cmpgt_epi8(_mm256_set1_epi8(byte), v)}; }
    // Bytes from first to last: a subtraction moves the range to the bottom of the signed bytes, where
    // one signed comparison tests it.
    [[gnu::always_inline]] Mask inRange(unsigned char first, unsigned char last) const
    {
        const __m256i shifted = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(first + 0x80)));
        return {_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last - first + 1 - 0x80)), shifted)};
    }
    [[gnu::always_inline]] Vector without(unsigned char bitsOff) const
    {
        return {_mm256_andnot_si256(_mm256_set1_epi8(static_cast<char>(bitsOff)), v)};
    }
    // Each half of every byte looks up its table: the byte is in the set where the two share a bit.
    template <const ByteSet& set>
    [[gnu::always_inline]] Mask in() const
    {
        const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.low.data())));
        const __m256i high = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.high.data())));
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        const __m256i shared = _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
                                                _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
        return {_mm256_xor_si256(_mm256_cmpeq_epi8(shared, _mm256_setzero_si256()), _mm256_set1_epi8(-1))};
    }
};
