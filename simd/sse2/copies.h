// The escaped copy sixteen bytes at a time, and the copy of a line in sixteen-byte moves. Included
// inside the SSE2 region and namespace of simd/sse2/kernels.cpp; the AVX2 table takes them too.

// One bit for each backslash or parenthesis among sixteen bytes.
inline std::uint32_t escapeMask(__m128i v)
{
    const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')),
                                         // "(" and ")" differ in the last bit only
                                         _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(1), v), _mm_set1_epi8('(')));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(escaped));
}

// Sixteen bytes to out, a backslash before each byte whose bit is set in escapes.
inline char* copyBlockEscaped(char* out, const char* block, std::size_t size, std::uint32_t escapes)
{
    std::size_t done = 0;
    for (; escapes != 0; escapes &= escapes - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
        std::memcpy(out, block + done, at - done);
        out += at - done;
        *out++ = '\\';
        done = at;  // the escaped byte goes with the next stretch
    }
    std::memcpy(out, block + done, size - done);
    return out + (size - done);
}

// The same for a block followed by at least sixteen more bytes of text: whatever is still to be written
// from any place in the block on takes sixteen bytes at least, so each stretch goes out as a whole
// sixteen-byte store of which only its own bytes stay.
inline char* copyInnerBlockEscaped(char* out, __m128i block, std::uint32_t escapes)
{
    alignas(16) char bytes[32];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), block);
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), _mm_setzero_si128());
    std::size_t done = 0;
    for (; escapes != 0; escapes &= escapes - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done)));
        out += at - done;
        *out++ = '\\';
        done = at;  // the escaped byte goes with the next stretch
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done)));
    return out + (16 - done);
}

char* copyEscaped(char* out, std::string_view text)
{
    const char* from = text.data();
    const char* const end = from + text.size();
    for (; end - from >= 32; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        out = copyInnerBlockEscaped(out, v, escapeMask(v));
    }
    for (; end - from >= 16; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        out = copyBlockEscaped(out, from, 16, escapeMask(v));
    }
    // The last bytes through a block of their own, never reading past the text.
    alignas(16) char last[16] = {};
    const auto size = static_cast<std::size_t>(end - from);
    std::memcpy(last, from, size);
    const std::uint32_t escapes = escapeMask(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    return copyBlockEscaped(out, last, size, escapes & ((1U << size) - 1));
}

// The size bytes of a line in sixteen-byte moves, the last overlapping the one before, writing nothing
// past them: for the lengths of a line the library's copy costs more in its call than in its moves.
char* copyLine(char* out, const char* in, std::size_t size)
{
    if (size >= 16) {
        for (std::size_t at = 0; at + 16 < size; at += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size - 16)));
    } else if (size >= 8) {
        std::memcpy(out, in, 8);
        std::memcpy(out + size - 8, in + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + size - 4, in + size - 4, 4);
    } else {
        for (std::size_t at = 0; at < size; ++at)
            out[at] = in[at];
    }
    return out + size;
}
