// The escaped copy 32 bytes at a time with one expanding move (VBMI2), and the copy of a line in masked
// moves. Included inside the AVX-512 region and namespace of simd/avx512/kernels.cpp.

// Up to 32 bytes at a time: each stretch goes out in one expanding move that leaves the escaping
// backslashes' places free, and one blend that fills them; no branch on how many escapes it holds.
char* copyEscaped(char* out, std::string_view text)
{
    const __m512i backslashes = _mm512_set1_epi8('\\');
    const __m512i open = _mm512_set1_epi8('(');
    const __m512i close = _mm512_set1_epi8(')');
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from < end) {
        const auto size = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - from, 32));
        const std::uint64_t bytes = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(size));
        // A short last stretch reads only its own bytes; the bytes after them are zeros.
        const __m512i v = _mm512_maskz_loadu_epi8(bytes, from);
        const std::uint64_t escapes = _mm512_cmpeq_epi8_mask(v, backslashes) | _mm512_cmpeq_epi8_mask(v, open)
                                      | _mm512_cmpeq_epi8_mask(v, close);
        // Two bit places for each byte, its backslash's and its own: the even places of the escaped
        // bytes and every odd place, packed together, are the output's places, a backslash's set.
        const std::uint64_t pairs = _pdep_u64(escapes, 0x5555555555555555);
        const std::uint64_t slashes = _pext_u64(pairs, pairs | 0xAAAAAAAAAAAAAAAA);
        const auto written = static_cast<unsigned>(size) + static_cast<unsigned>(std::popcount(escapes));
        const std::uint64_t all = _bzhi_u64(~std::uint64_t{0}, written);
        const __m512i spread = _mm512_maskz_expand_epi8(all & ~slashes, v);
        _mm512_mask_storeu_epi8(out, all, _mm512_mask_blend_epi8(slashes, spread, backslashes));
        out += written;
        from += size;
    }
    return out;
}

// A line of up to 128 bytes in two masked moves, a longer one in 64-byte moves before them: no branch
// on its length below 128 bytes, where ordinary lines are.
char* copyLine(char* out, const char* in, std::size_t size)
{
    std::size_t at = 0;
    for (; size - at > 128; at += 64)
        _mm512_storeu_si512(out + at, _mm512_loadu_si512(in + at));
    // bzhi keeps every bit for a count of 64 to 128; a mask of no bits touches no memory.
    const std::size_t rest = size - at;
    const std::uint64_t first = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(rest));
    const std::uint64_t second = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(rest > 64 ? rest - 64 : 0));
    _mm512_mask_storeu_epi8(out + at, first, _mm512_maskz_loadu_epi8(first, in + at));
    _mm512_mask_storeu_epi8(out + at + 64, second, _mm512_maskz_loadu_epi8(second, in + at + 64));
    return out + size;
}
