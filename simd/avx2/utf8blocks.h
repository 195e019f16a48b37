// UTF-8 validation 32 bytes at a time by three table lookups: each pair of neighbouring bytes is
// classified by the high half of the first byte, its low half and the high half of the second; a
// fault is a kind that all three lookups agree on. The third and fourth bytes of a character are
// told apart from stray continuations by the leads two and three bytes before them. The tables are
// tested against the one rule of simd/utf8rule.h. Included inside the AVX2 region and namespace of
// simd/avx2/kernels.cpp, after simd/generic/utf8check.h.

namespace utf8avx2 {
namespace {

// The kinds of fault, a bit each, named by the pair of bytes that shows them.
constexpr std::uint8_t tooShort = 1 << 0;    // a lead not followed by a continuation
constexpr std::uint8_t tooLong = 1 << 1;     // a continuation after ASCII
constexpr std::uint8_t overlong3 = 1 << 2;   // E0 80..9F
constexpr std::uint8_t tooLarge = 1 << 3;    // F4 90..BF, or F5..FF and a continuation
constexpr std::uint8_t surrogate = 1 << 4;   // ED A0..BF
constexpr std::uint8_t overlong2 = 1 << 5;   // C0 or C1 and a continuation
constexpr std::uint8_t overlong4 = 1 << 6;   // F0 80..8F; shares its bit with F5..FF 80..8F
constexpr std::uint8_t tooLarge1000 = 1 << 6;
constexpr std::uint8_t twoContinuations = 1 << 7;  // fine only as a third or fourth byte
constexpr std::uint8_t carry = tooShort | tooLong | twoContinuations;

// By the high half of the first byte of a pair.
constexpr std::uint8_t firstHigh[16] = {
    tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong,  // ASCII
    twoContinuations, twoContinuations, twoContinuations, twoContinuations,  // continuation
    tooShort | overlong2,                                                    // C0..CF
    tooShort,                                                                // D0..DF
    tooShort | overlong3 | surrogate,                                        // E0..EF
    tooShort | tooLarge | tooLarge1000 | overlong4,                          // F0..FF
};

// By the low half of the first byte of a pair.
constexpr std::uint8_t firstLow[16] = {
    carry | overlong3 | overlong2 | overlong4,  // x0
    carry | overlong2,                          // x1
    carry, carry,                               // x2, x3
    carry | tooLarge,                           // x4
    carry | tooLarge | tooLarge1000,            // x5..xF: beyond F4
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000 | surrogate,  // xD
    carry | tooLarge | tooLarge1000,
    carry | tooLarge | tooLarge1000,
};

// By the high half of the second byte of a pair.
constexpr std::uint8_t secondHigh[16] = {
    tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort,  // ASCII
    tooLong | overlong2 | twoContinuations | overlong3 | tooLarge1000 | overlong4,   // 80..8F
    tooLong | overlong2 | twoContinuations | overlong3 | tooLarge,                   // 90..9F
    tooLong | overlong2 | twoContinuations | surrogate | tooLarge,                   // A0..AF
    tooLong | overlong2 | twoContinuations | surrogate | tooLarge,                   // B0..BF
    tooShort, tooShort, tooShort, tooShort,                                          // leads
};

inline __m256i table(const std::uint8_t (&entries)[16])
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries)));
}

struct Tables {
    __m256i firstHigh, firstLow, secondHigh;
};

// The block's bytes each with the byte `back` places before it, across the previous block's end.
template <int back>
inline __m256i before(__m256i block, __m256i previous)
{
    return _mm256_alignr_epi8(block, _mm256_permute2x128_si256(previous, block, 0x21), 16 - back);
}

inline __m256i highHalves(__m256i bytes)
{
    return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// True where block, after previous, holds a fault or ends a character begun in previous wrongly.
inline bool faulty(const Tables& tables, __m256i block, __m256i previous)
{
    const __m256i first = before<1>(block, previous);
    const __m256i kinds = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(tables.firstHigh, highHalves(first)),
                         _mm256_shuffle_epi8(tables.firstLow, _mm256_and_si256(first, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(tables.secondHigh, highHalves(block)));
    // Two continuations in a row are right exactly where a lead of three bytes stands two places
    // before, or one of four stands three places before: the high bit of these differences.
    const __m256i third = _mm256_subs_epu8(before<2>(block, previous), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(before<3>(block, previous), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i expected = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    const __m256i fault = _mm256_xor_si256(expected, kinds);
    return _mm256_testz_si256(fault, fault) == 0;
}

// True where the block's last three bytes begin a character that the block does not end.
inline bool endsInsideCharacter(__m256i block)
{
    // Bytes that may stand last: anything but a lead of four bytes third from the end, of three or
    // more second from the end, and any lead last.
    const __m256i highest = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF),
                                             static_cast<char>(0xDF), static_cast<char>(0xBF));
    const __m256i over = _mm256_subs_epu8(block, highest);
    return _mm256_testz_si256(over, over) == 0;
}

inline constexpr std::size_t noFaultyBlock = SIZE_MAX;

// The start of the first 32-byte block of data[0, length) with a fault in its bytes or in a character
// begun before it, length where the text ends inside a character, or noFaultyBlock where the whole is
// valid UTF-8.
std::size_t firstFaultyBlockAvx2(const unsigned char* data, std::size_t length)
{
    const Tables tables{table(firstHigh), table(firstLow), table(secondHigh)};
    __m256i previous = _mm256_setzero_si256();
    std::size_t at = 0;
    for (; at + 32 <= length; at += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
        // ASCII needs no lookups: it is only wrong after a character left unfinished.
        const bool fault = _mm256_movemask_epi8(block) == 0 ? endsInsideCharacter(previous) : faulty(tables, block, previous);
        if (fault)
            return at;
        previous = block;
    }
    // The rest, and the end: bytes of zero after the last byte find a character the text ends inside.
    alignas(32) unsigned char rest[32] = {};
    if (length > at)
        std::memcpy(rest, data + at, length - at);
    if (faulty(tables, _mm256_load_si256(reinterpret_cast<const __m256i*>(rest)), previous))
        return at;
    return noFaultyBlock;
}

}  // namespace
}  // namespace utf8avx2

// The blocks before the one the vector check stops at hold whole, valid characters but for the last,
// which may run into that block: the careful check starts at that character's lead and finds the fault
// as it would from the start.
Utf8Check checkUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t faulty = utf8avx2::firstFaultyBlockAvx2(data, bytes.size());
    if (faulty == utf8avx2::noFaultyBlock)
        return {bytes.size(), Utf8Check::Stop::End};
    std::size_t from = faulty == 0 ? 0 : faulty - 1;
    while (from > 0 && isUtf8Continuation(data[from]))
        --from;
    Utf8Check rest = checkUtf8Carefully(bytes.substr(from));
    rest.valid += from;
    return rest;
}
