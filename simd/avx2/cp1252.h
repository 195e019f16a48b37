// The conversion of UTF-8 to Windows-1252 thirty-two bytes at a time, and the check of a whole text.
// Included inside the AVX2 region and namespace of simd/avx2/kernels.cpp.

namespace cp1252avx2 {
namespace {

using namespace cp1252tables;

// The places of € Ž ž.
constexpr std::array<unsigned char, 3> placesAddedInPdf13 = {static_cast<unsigned char>(placeOf(U'\u20AC')),
                                                             static_cast<unsigned char>(placeOf(U'\u017D')),
                                                             static_cast<unsigned char>(placeOf(U'\u017E'))};

// For each set of 8 bytes to keep (a bit each), the shuffle that moves them to the front, in order.
constexpr std::array<std::uint64_t, 256> packingShuffles = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned keep = 0; keep < 256; ++keep) {
        std::uint64_t shuffle = 0;
        unsigned filled = 0;
        for (unsigned i = 0; i < 8; ++i)
            if ((keep >> i) & 1U)
                shuffle |= std::uint64_t{i} << (8 * filled++);
        for (; filled < 8; ++filled)
            shuffle |= std::uint64_t{0x80} << (8 * filled);  // a byte of zero
        table[keep] = shuffle;
    }
    return table;
}();

inline std::uint64_t bitsOf(__m256i v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }

inline __m256i splat(unsigned char byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }

inline __m256i equalTo(__m256i v, unsigned char byte) { return _mm256_cmpeq_epi8(v, splat(byte)); }

// A vector whose bytes have their top bit where kinds has the kind: for movemask and blendv. Within
// each byte the kind's bit moves up to the top; what crosses from the byte below stays under it.
template <unsigned kind>
inline __m256i kindBit(__m256i kinds)
{
    return _mm256_slli_epi16(kinds, 7 - kind);
}

// A table of 16 bytes in both halves, for a shuffle that looks up each byte's low four bits.
inline __m256i table16(const unsigned char* bytes)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// The kinds of byte the vector way tells apart, a bit each: a byte has a kind where the table of its
// low half and the table of its high half both give the bit.
constexpr unsigned kindLatinLead = 0;  // C2 C3
constexpr unsigned kindOtherLead = 1;  // C5 C6 CB
constexpr unsigned kindE2 = 2;
constexpr unsigned kindC2 = 3;
constexpr unsigned kindTrail = 4;      // 80 to BF
constexpr unsigned kindGoodMiddle = 5;  // 80 82 84, E2's second byte
constexpr unsigned kindFromA0 = 6;     // A0 to BF: no C1 control after C2

constexpr std::array<unsigned char, 16> kindsByLow = [] {
    std::array<unsigned char, 16> table{};
    for (unsigned low = 0; low < 16; ++low) {
        unsigned kinds = 1U << kindTrail | 1U << kindFromA0;
        kinds |= low == 2 || low == 3 ? 1U << kindLatinLead : 0;
        kinds |= low == 5 || low == 6 || low == 0xB ? 1U << kindOtherLead : 0;
        kinds |= low == 2 ? 1U << kindE2 | 1U << kindC2 : 0;
        kinds |= low == 0 || low == 2 || low == 4 ? 1U << kindGoodMiddle : 0;
        table[low] = static_cast<unsigned char>(kinds);
    }
    return table;
}();

constexpr std::array<unsigned char, 16> kindsByHigh = [] {
    std::array<unsigned char, 16> table{};
    for (unsigned high = 8; high <= 0xB; ++high)
        table[high] = 1U << kindTrail;
    table[8] |= 1U << kindGoodMiddle;
    table[0xA] |= 1U << kindFromA0;
    table[0xB] |= 1U << kindFromA0;
    table[0xC] = 1U << kindLatinLead | 1U << kindOtherLead | 1U << kindC2;
    table[0xE] = 1U << kindE2;
    return table;
}();


struct VectorTables {
    __m256i kindsByLow;
    __m256i kindsByHigh;
    __m256i offsets;
    __m256i byte[4];
    __m256i last[4];
};

inline VectorTables vectorTables()
{
    VectorTables tables;  // no zeros first: every member is set below, and this runs for every line
    tables.kindsByLow = table16(kindsByLow.data());
    tables.kindsByHigh = table16(kindsByHigh.data());
    tables.offsets = table16(contextOffsets.data());
    for (unsigned quarter = 0; quarter < 4; ++quarter) {
        tables.byte[quarter] = table16(lastByteTables.byte.data() + 16 * quarter);
        tables.last[quarter] = table16(lastByteTables.last.data() + 16 * quarter);
    }
    return tables;
}

// Each byte's entry in a table of 64, for places from 0 to 63.
inline __m256i lookUp64(const __m256i (&table)[4], __m256i place)
{
    // Bits 4 and 5 of the place, moved up to bit 7, choose among the four quarters.
    const __m256i bit4 = _mm256_slli_epi16(place, 3);
    const __m256i bit5 = _mm256_slli_epi16(place, 2);
    const __m256i low = _mm256_blendv_epi8(_mm256_shuffle_epi8(table[0], place), _mm256_shuffle_epi8(table[1], place), bit4);
    const __m256i high = _mm256_blendv_epi8(_mm256_shuffle_epi8(table[2], place), _mm256_shuffle_epi8(table[3], place), bit4);
    return _mm256_blendv_epi8(low, high, bit5);
}

// Writes the Windows-1252 bytes of a block to out: its ASCII, and for each other character the byte
// of its last UTF-8 byte (the bits in keep), to the front a quarter at a time; thirty-two bytes in
// all. byteBefore and before1 are the bytes before each byte and their kinds; others marks the last
// bytes of the characters the table gives, at their places.
inline void writeKept(__m256i v, __m256i byteBefore, __m256i before1, __m256i others, __m256i place,
                                   std::uint32_t keep, char* out, const VectorTables& tables)
{
    // A Latin-1 letter is the low two bits of its lead above the low six of its trailing byte.
    const __m256i afterLatin = kindBit<kindLatinLead>(before1);
    const __m256i letters = _mm256_or_si256(_mm256_and_si256(v, splat(0x3F)),
                                            _mm256_and_si256(_mm256_slli_epi16(byteBefore, 6), splat(0xC0)));
    const __m256i bytes =
        _mm256_blendv_epi8(_mm256_blendv_epi8(v, letters, afterLatin), lookUp64(tables.byte, place), others);
    const unsigned quarters[4] = {keep & 0xFF, (keep >> 8) & 0xFF, (keep >> 16) & 0xFF, keep >> 24};
    constexpr std::uint64_t secondQuarter = 0x0808080808080808;  // a shuffle indexes within its half
    const __m256i shuffle = _mm256_setr_epi64x(static_cast<long long>(packingShuffles[quarters[0]]),
                                               static_cast<long long>(packingShuffles[quarters[1]] + secondQuarter),
                                               static_cast<long long>(packingShuffles[quarters[2]]),
                                               static_cast<long long>(packingShuffles[quarters[3]] + secondQuarter));
    const __m256i packed = _mm256_shuffle_epi8(bytes, shuffle);
    const __m128i lowHalf = _mm256_castsi256_si128(packed);
    const __m128i highHalf = _mm256_extracti128_si256(packed, 1);
    char* to = out;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), lowHalf);
    to += std::popcount(quarters[0]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_srli_si128(lowHalf, 8));
    to += std::popcount(quarters[1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), highHalf);
    to += std::popcount(quarters[2]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_srli_si128(highHalf, 8));
}

// Thirty-two bytes at p, of which the first n (1 to 32) are the text's, whole characters from the
// first: converted at once, without a branch on any single character, where they are all in
// Windows-1252. Writes thirty-two bytes to out, unless write is false; sets read to the bytes taken (a
// character that the n cut off waits for the next block) and written to the bytes that count. False,
// with nothing taken, where the block holds anything else, which the careful way then tells.
inline bool convertBlock(const unsigned char* p, unsigned n, char* out, unsigned& read, unsigned& written,
                                      bool& addedInPdf13, const VectorTables& tables)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const std::uint64_t window = (std::uint64_t{1} << n) - 1;
    const std::uint64_t high = bitsOf(v) & window;
    if (high == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        read = written = n;
        return true;
    }
    // Each byte's kinds, a bit each, from its two halves through two tables.
    const __m256i kinds = _mm256_and_si256(
        _mm256_shuffle_epi8(tables.kindsByLow, _mm256_and_si256(v, splat(0x0F))),
        _mm256_shuffle_epi8(tables.kindsByHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), splat(0x0F))));
    const std::uint64_t trails = bitsOf(kindBit<kindTrail>(kinds));
    const std::uint64_t threes = bitsOf(kindBit<kindE2>(kinds));
    const std::uint64_t leads = bitsOf(kindBit<kindLatinLead>(kinds)) | bitsOf(kindBit<kindOtherLead>(kinds)) | threes;
    // Any other lead is outside Windows-1252, or no UTF-8. Each lead takes one trailing byte, E2 two,
    // and no byte else is a trailing one.
    if ((high & ~trails & ~leads) != 0 || (trails & window) != (((leads << 1) | (threes << 2)) & window))
        return false;
    // A character cut off by the end of the window is left to the next block.
    const unsigned cutOne = static_cast<unsigned>(leads >> (n - 1)) & 1U;
    const unsigned cutTwo = n >= 2 ? static_cast<unsigned>(threes >> (n - 2)) & 1U : 0;
    n -= cutOne | ((cutTwo & ~cutOne) << 1);
    if (n == 0)
        return false;
    const std::uint64_t inBlock = (std::uint64_t{1} << n) - 1;

    // The kinds of the byte before each byte, and of the one before that.
    const __m256i lowHalfUp = _mm256_permute2x128_si256(kinds, kinds, 0x08);
    const __m256i before1 = _mm256_alignr_epi8(kinds, lowHalfUp, 15);
    const __m256i before2 = _mm256_alignr_epi8(kinds, lowHalfUp, 14);
    // E2's second byte is 80, 82 or 84; C2 80 to C2 9F are the C1 controls, which Windows-1252 lacks.
    const std::uint64_t badMiddles = bitsOf(_mm256_andnot_si256(kindBit<kindGoodMiddle>(kinds), kindBit<kindE2>(before1)));
    const std::uint64_t controls = bitsOf(_mm256_andnot_si256(kindBit<kindFromA0>(kinds), kindBit<kindC2>(before1)));
    if (((badMiddles | controls) & inBlock) != 0)
        return false;

    // The others' last bytes, checked through the table: € Ž ž by their places. The offset of each
    // context goes by the low half of the byte before.
    const __m256i others = _mm256_or_si256(kindBit<kindOtherLead>(before1), kindBit<kindE2>(before2));
    const __m256i byteBefore = _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
    const __m256i place = _mm256_and_si256(
        _mm256_add_epi8(v, _mm256_shuffle_epi8(tables.offsets, _mm256_and_si256(byteBefore, splat(0x0F)))), splat(63));
    if ((bitsOf(_mm256_andnot_si256(_mm256_cmpeq_epi8(lookUp64(tables.last, place), v), others)) & inBlock) != 0)
        return false;
    const __m256i added = _mm256_or_si256(_mm256_or_si256(equalTo(place, placesAddedInPdf13[0]), equalTo(place, placesAddedInPdf13[1])),
                                          equalTo(place, placesAddedInPdf13[2]));
    addedInPdf13 = addedInPdf13 || (bitsOf(_mm256_and_si256(added, others)) & inBlock) != 0;
    const std::uint64_t keep = inBlock & ~leads & ~(threes << 1);  // ASCII and the last byte of each character
    read = n;
    written = static_cast<unsigned>(std::popcount(keep));

    writeKept(v, byteBefore, before1, others, place, static_cast<std::uint32_t>(keep), out, tables);
    return true;
}

// The blocks from done.read on, each whole characters from its first byte, a character cut off at
// its end waiting for the next; the careful way where a block holds anything else.
void convertBlocksAvx2(std::string_view utf8, char* out, Cp1252Stretch& done, const VectorTables& tables)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t& at = done.read;
    while (at < size) {
        const std::size_t left = size - at;
        const unsigned n = left < 32 ? static_cast<unsigned>(left) : 32;
        unsigned read = 0;
        unsigned written = 0;
        if (convertBlock(in + at, n, out + done.written, read, written, done.addedInPdf13, tables)) {
            at += read;
            done.written += written;
            continue;
        }
        // The block the careful way, up to the character that stops it.
        for (const std::size_t end = at + n; at < end;)
            if (!convertCharacter<true>(in, size, at, out, done))
                return;
    }
}

// A block taken in a stream of blocks, where a character may run across from the block before:
// the kinds of its bytes and of the bytes before them, and its faults (any byte that is not whole,
// valid Windows-1252, at its top bit). previous and previousKinds are the block before and its kinds.
struct StreamedBlock {
    __m256i kinds, before1, byteBefore, others, place, faults, added;
};

inline StreamedBlock streamBlock(__m256i v, __m256i previous, __m256i previousKinds,
                                              const VectorTables& tables)
{
    StreamedBlock b;
    b.kinds = _mm256_and_si256(
        _mm256_shuffle_epi8(tables.kindsByLow, _mm256_and_si256(v, splat(0x0F))),
        _mm256_shuffle_epi8(tables.kindsByHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), splat(0x0F))));
    const __m256i kindsAcross = _mm256_permute2x128_si256(previousKinds, b.kinds, 0x21);
    b.before1 = _mm256_alignr_epi8(b.kinds, kindsAcross, 15);
    const __m256i before2 = _mm256_alignr_epi8(b.kinds, kindsAcross, 14);
    b.byteBefore = _mm256_alignr_epi8(v, _mm256_permute2x128_si256(previous, v, 0x21), 15);
    const __m256i leads = _mm256_or_si256(_mm256_or_si256(kindBit<kindLatinLead>(b.kinds), kindBit<kindOtherLead>(b.kinds)),
                                          kindBit<kindE2>(b.kinds));
    const __m256i trail = kindBit<kindTrail>(b.kinds);
    // A byte above 127 is a lead of Windows-1252's or a trailing byte, and the trailing bytes are
    // those the leads before them ask for.
    const __m256i wanted = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(kindBit<kindLatinLead>(b.before1), kindBit<kindOtherLead>(b.before1)),
                        kindBit<kindE2>(b.before1)),
        kindBit<kindE2>(before2));
    b.others = _mm256_or_si256(kindBit<kindOtherLead>(b.before1), kindBit<kindE2>(before2));
    b.place = _mm256_and_si256(
        _mm256_add_epi8(v, _mm256_shuffle_epi8(tables.offsets, _mm256_and_si256(b.byteBefore, splat(0x0F)))), splat(63));
    const __m256i unknown = _mm256_andnot_si256(_mm256_cmpeq_epi8(lookUp64(tables.last, b.place), v), b.others);
    b.faults = _mm256_or_si256(_mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(leads, trail), v), _mm256_xor_si256(wanted, trail)),
                               _mm256_or_si256(_mm256_or_si256(_mm256_andnot_si256(kindBit<kindGoodMiddle>(b.kinds), kindBit<kindE2>(b.before1)),
                                                               _mm256_andnot_si256(kindBit<kindFromA0>(b.kinds), kindBit<kindC2>(b.before1))),
                                               unknown));
    b.added = _mm256_and_si256(b.others, _mm256_or_si256(_mm256_or_si256(equalTo(b.place, placesAddedInPdf13[0]),
                                                                         equalTo(b.place, placesAddedInPdf13[1])),
                                                         equalTo(b.place, placesAddedInPdf13[2])));
    return b;
}

// One block of the whole-text check: errors and added gather the block's faults and € Ž ž.
inline void checkBlock(__m256i v, __m256i& previous, __m256i& previousKinds, __m256i& errors,
                                    __m256i& added, const VectorTables& tables)
{
    const StreamedBlock b = streamBlock(v, previous, previousKinds, tables);
    errors = _mm256_or_si256(errors, b.faults);
    added = _mm256_or_si256(added, b.added);
    previous = v;
    previousKinds = b.kinds;
}

// The conversion as a stream of whole blocks of thirty-two, characters running across from one to the
// next, up to the first block with a fault or the last bytes, which the blocks of whole characters then take.
Cp1252Stretch convertAvx2(std::string_view utf8, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const VectorTables tables = vectorTables();
    Cp1252Stretch done;
    std::size_t& at = done.read;
    __m256i previous = _mm256_setzero_si256();
    __m256i previousKinds = _mm256_setzero_si256();
    std::size_t open = 0;  // the bytes of a character that the block before ends inside
    __m256i added = _mm256_setzero_si256();
    for (; at + 32 <= utf8.size(); at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at));
        if (open == 0 && _mm256_movemask_epi8(v) == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done.written), v);
            done.written += 32;
            previous = v;
            previousKinds = _mm256_setzero_si256();
            continue;
        }
        const StreamedBlock b = streamBlock(v, previous, previousKinds, tables);
        if (_mm256_movemask_epi8(b.faults) != 0)
            break;
        // Kept: ASCII and the last byte of each character, dropping leads and E2's second bytes.
        const auto leads = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
            _mm256_or_si256(kindBit<kindLatinLead>(b.kinds), kindBit<kindOtherLead>(b.kinds)), kindBit<kindE2>(b.kinds))));
        const auto threes = static_cast<std::uint32_t>(_mm256_movemask_epi8(kindBit<kindE2>(b.kinds)));
        const auto middles = static_cast<std::uint32_t>(_mm256_movemask_epi8(kindBit<kindE2>(b.before1)));
        const std::uint32_t keep = ~(leads | middles);
        writeKept(v, b.byteBefore, b.before1, b.others, b.place, keep, out + done.written, tables);
        done.written += static_cast<std::size_t>(std::popcount(keep));
        added = _mm256_or_si256(added, b.added);
        open = (leads >> 31) != 0 ? 1 : ((threes >> 30) & 1U) != 0 ? 2 : 0;
        previous = v;
        previousKinds = b.kinds;
    }
    done.addedInPdf13 = _mm256_movemask_epi8(added) != 0;
    at -= open;  // back to the start of that character, whose last byte is not written yet
    convertBlocksAvx2(utf8, out, done, tables);
    return done;
}

// The check of a whole text without the place where it fails: no branch but the loop's.
bool isCp1252TextAvx2(std::string_view utf8, bool& addedInPdf13)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const VectorTables tables = vectorTables();
    __m256i previous = _mm256_setzero_si256();
    __m256i previousKinds = _mm256_setzero_si256();
    __m256i errors = _mm256_setzero_si256();
    __m256i added = _mm256_setzero_si256();
    std::size_t at = 0;
    for (; at + 32 <= utf8.size(); at += 32)
        checkBlock(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at)), previous, previousKinds, errors, added, tables);
    // The last bytes with zeros after them (all zeros where the text fills its blocks): a character
    // the text ends inside then lacks its trailing bytes.
    alignas(32) unsigned char last[32] = {};
    std::memcpy(last, in + at, utf8.size() - at);
    checkBlock(_mm256_load_si256(reinterpret_cast<const __m256i*>(last)), previous, previousKinds, errors, added, tables);
    addedInPdf13 = _mm256_movemask_epi8(added) != 0;
    return _mm256_movemask_epi8(errors) == 0;
}

}  // namespace
}  // namespace cp1252avx2

Cp1252Stretch utf8ToCp1252(std::string_view utf8, char* out) { return cp1252avx2::convertAvx2(utf8, out); }

bool isCp1252Text(std::string_view utf8, bool& addedInPdf13) { return cp1252avx2::isCp1252TextAvx2(utf8, addedInPdf13); }
