// The conversion of UTF-8 to Windows-1252 sixty-four bytes at a time, with byte permutes and byte
// compression. Included inside the AVX-512 region and namespace of simd/avx512/kernels.cpp.

namespace cp1252avx512 {
namespace {

using namespace cp1252tables;

// A table of 64 for a byte permute: the offset of each context by the low six bits of the byte
// before (the same as its low half for every context there is), and the two tables of places.
struct Tables512 {
    __m512i offsets, byte, last, before;
};

inline __m512i load64(const unsigned char* bytes)
{
    return _mm512_loadu_si512(bytes);
}

inline Tables512 tables512()
{
    alignas(64) static constexpr auto offsets = [] {
        std::array<unsigned char, 64> table{};
        for (unsigned i = 0; i < 64; ++i)
            table[i] = contextOffsets[i & 0x0F];
        return table;
    }();
    // Each byte's index minus one: the byte before it (the first byte's is the last, never used).
    alignas(64) static constexpr auto before = [] {
        std::array<unsigned char, 64> table{};
        for (unsigned i = 0; i < 64; ++i)
            table[i] = static_cast<unsigned char>((i + 63) & 63);
        return table;
    }();
    return {load64(offsets.data()), load64(lastByteTables.byte.data()), load64(lastByteTables.last.data()),
            load64(before.data())};
}

inline __m512i splat(unsigned char byte) { return _mm512_set1_epi8(static_cast<char>(byte)); }

// Each byte of index's entry in a table of 64 (by its low six bits). Through the zero-masking form,
// whose plain form this compiler's header warns about.
inline __m512i lookUp(__m512i index, __m512i table)
{
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, table);
}

inline __mmask64 equal(__m512i v, unsigned char byte) { return _mm512_cmpeq_epi8_mask(v, splat(byte)); }

// The first n bits.
inline std::uint64_t firstBits(unsigned n) { return _bzhi_u64(~std::uint64_t{0}, n); }

// The n bytes of v (1 to 64), whole characters from the first: converted at once where they are all
// in Windows-1252, the compressed bytes written to out (64 of them, or only those that count where
// room is false). Sets read to the bytes taken (a character that n cuts off waits for the next block)
// and written to the bytes that count; adds the places of € Ž ž to added. False, with nothing
// taken, where the block holds anything else, which the careful way then tells.
inline bool convertBlock(__m512i v, unsigned n, bool room, char* out, unsigned& read, unsigned& written,
                                        std::uint64_t& added, const Tables512& tables)
{
    const std::uint64_t window = firstBits(n);
    const std::uint64_t high = _mm512_movepi8_mask(v) & window;
    if (high == 0) {
        if (room)
            _mm512_storeu_si512(out, v);
        else
            _mm512_mask_storeu_epi8(out, window, v);
        read = written = n;
        return true;
    }
    const std::uint64_t trails = _mm512_cmplt_epu8_mask(v, splat(0xC0)) & high;  // 80 to BF
    const std::uint64_t c2 = equal(v, 0xC2);
    const std::uint64_t c3 = equal(v, 0xC3);
    const std::uint64_t otherLeads = equal(v, 0xC5) | equal(v, 0xC6) | equal(v, 0xCB);
    const std::uint64_t threes = equal(v, 0xE2);
    const std::uint64_t leads = (c2 | c3 | otherLeads | threes) & window;
    // Any other lead is outside Windows-1252, or no UTF-8. Each lead takes one trailing byte, E2 two,
    // and no byte else is a trailing one.
    if ((high & ~trails & ~leads) != 0 || ((trails ^ ((leads << 1) | (threes << 2))) & window) != 0)
        return false;
    // A character cut off by the end of the window is left to the next block.
    if ((leads >> (n - 1)) & 1U)
        n -= 1;
    else if (n >= 2 && ((threes >> (n - 2)) & 1U))
        n -= 2;
    if (n == 0)
        return false;
    const std::uint64_t inBlock = firstBits(n);
    // E2's second byte is 80, 82 or 84; C2 80 to C2 9F are the C1 controls, which Windows-1252 lacks.
    const std::uint64_t middles = threes << 1;
    const std::uint64_t goodMiddles = equal(v, 0x80) | equal(v, 0x82) | equal(v, 0x84);
    const std::uint64_t controls = (c2 << 1) & _mm512_cmplt_epu8_mask(v, splat(0xA0));
    // The others' last bytes, checked through the table of places.
    const std::uint64_t others = ((otherLeads << 1) | (threes << 2)) & inBlock;
    const __m512i byteBefore = lookUp(tables.before, v);
    const __m512i place = _mm512_add_epi8(v, lookUp(byteBefore, tables.offsets));
    const __m512i byte = lookUp(place, tables.byte);
    const std::uint64_t known = _mm512_cmpeq_epi8_mask(lookUp(place, tables.last), v);
    if ((((middles & ~goodMiddles) | controls) & inBlock) != 0 || (others & ~known) != 0)
        return false;
    added |= others & (equal(byte, 0x80) | equal(byte, 0x8E) | equal(byte, 0x9E));

    // ASCII stays; a Latin-1 letter is its trailing byte, 40 more after C3; the others from the table.
    const __m512i latin = _mm512_mask_add_epi8(v, c3 << 1, v, splat(0x40));
    const __m512i bytes = _mm512_mask_mov_epi8(latin, others, byte);
    const std::uint64_t keep = inBlock & ~leads & ~middles;  // ASCII and the last byte of each character
    written = static_cast<unsigned>(std::popcount(keep));
    read = n;
    // Compressed in a register and stored whole: compressing straight to memory is slow.
    const __m512i packed = _mm512_maskz_compress_epi8(keep, bytes);
    if (room)
        _mm512_storeu_si512(out, packed);
    else
        _mm512_mask_storeu_epi8(out, firstBits(written), packed);
    return true;
}

Cp1252Stretch convertAvx512(std::string_view utf8, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    const Tables512 tables = tables512();
    Cp1252Stretch done;
    std::size_t& at = done.read;
    std::uint64_t added = 0;
    while (at < size) {
        // A whole block where the text has it; the last bytes through a masked load, which reads
        // nothing past them. Out has room for a whole block wherever the text has one.
        const bool whole = size - at >= 64;
        const unsigned n = whole ? 64 : static_cast<unsigned>(size - at);
        const __m512i v = whole ? load64(in + at) : _mm512_maskz_loadu_epi8(firstBits(n), in + at);
        unsigned read = 0;
        unsigned written = 0;
        if (convertBlock(v, n, whole, out + done.written, read, written, added, tables)) {
            at += read;
            done.written += written;
            continue;
        }
        // The block the careful way, up to the character that stops it.
        for (const std::size_t end = at + n; at < end;)
            if (!convertCharacter<true>(in, size, at, out, done)) {
                done.addedInPdf13 = done.addedInPdf13 || added != 0;
                return done;
            }
    }
    done.addedInPdf13 = done.addedInPdf13 || added != 0;
    return done;
}

}  // namespace
}  // namespace cp1252avx512

Cp1252Stretch utf8ToCp1252(std::string_view utf8, char* out) { return cp1252avx512::convertAvx512(utf8, out); }
