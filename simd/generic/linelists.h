// The listers of the masked walks (simd/maskedlines.h), written once over the ISA's Block64: each
// chunk of 64 bytes compared once into a bit for every byte, the line ends then listed from the bits
// with the bytes of each kind before them. Included inside each ISA's region and namespace, after
// simd/generic/linescan.h.

// A chunk's line ends and the bytes of each kind it counts, a bit a byte.
template <std::size_t kinds>
struct ChunkBits {
    std::uint64_t ends;
    std::array<std::uint64_t, kinds> counted;
};

// The classic reading's: carriage returns end lines; escapes and form feeds are counted.
struct CrBits {
    [[gnu::always_inline]] static ChunkBits<2> of(const Block64& bytes, std::uint64_t& /*crBefore*/)
    {
        return {bytes.eq('\r').bits(), {escapesIn(bytes).bits(), bytes.eq('\f').bits()}};
    }
};

// The default reading's: LF and CR end lines, but the LF of a CR LF whose CR the stretch holds, and so
// do tabs, form feeds, BS and ESC, where a batch stops; crBefore: a CR last in the chunk before.
[[gnu::always_inline]] inline std::uint64_t lineEndBits(const Block64& bytes, std::uint64_t& crBefore)
{
    const std::uint64_t crs = bytes.eq('\r').bits();
    const std::uint64_t ends = (bytes.eq('\n').bits() & ~(crs << 1 | crBefore)) | crs
                                 | (bytes.eq('\t') | bytes.eq('\f') | bytes.eq('\b') | bytes.eq(0x1B)).bits();
    crBefore = crs >> 63;
    return ends;
}

// In the text as it stands: escapes, bytes above 127, and bytes 80 to BF (below C0 as signed bytes).
struct LineEndBits {
    [[gnu::always_inline]] static ChunkBits<3> of(const Block64& bytes, std::uint64_t& crBefore)
    {
        return {lineEndBits(bytes, crBefore), {escapesIn(bytes).bits(), bytes.high().bits(), bytes.signedBelow(-64).bits()}};
    }
};

// In text converted to Windows-1252: escapes, bytes above 127, and the bytes whose characters take
// three UTF-8 bytes.
struct ConvertedBits {
    [[gnu::always_inline]] static ChunkBits<3> of(const Block64& bytes, std::uint64_t& crBefore)
    {
        return {lineEndBits(bytes, crBefore),
                {escapesIn(bytes).bits(), bytes.high().bits(), bytes.template in<cp1252tables::threeByteBytes>().bits()}};
    }
};

// Lists the end at the lowest bit of rest (at 64 where rest has none) into end, with the bytes of each
// kind before it where counted says the stretch holds any, and clears that bit.
template <bool counted, std::size_t kinds, typename End>
[[gnu::always_inline]] inline void listEnd(End& end, std::size_t chunk, const ChunkBits<kinds>& bits,
                                           const std::array<std::uint16_t, kinds>& counts, std::uint64_t& rest)
{
    const std::uint64_t lowest = rest & (0 - rest);  // none: every byte of the chunk is before
    end.at = static_cast<std::uint16_t>(chunk + static_cast<std::size_t>(std::countr_zero(rest)));
    if constexpr (counted) {
        for (std::size_t kind = 0; kind < kinds; ++kind)
            end.before[kind] = static_cast<std::uint16_t>(counts[kind] + std::popcount(bits.counted[kind] & (lowest - 1)));
    } else {
        end.before = counts;
    }
    rest ^= lowest;
}

// The ends of the chunks of a stretch whose bits are listed, into listing.
template <bool counted, typename Kind>
[[gnu::always_inline]] inline void listChunks(const ChunkBits<Kind::kinds>* chunks, std::size_t count, StretchListing<Kind>& listing)
{
    std::array<std::uint16_t, Kind::kinds> counts{};  // in the stretch before the chunk
    std::size_t listed = 0;
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
        const ChunkBits<Kind::kinds>& bits = chunks[chunk];
        std::uint64_t rest = bits.ends;
        const auto found = static_cast<std::size_t>(std::popcount(rest));
        // Two ends written whatever the chunk holds, most chunks holding no more: no branch on how many.
        std::size_t slot = 0;
        for (; slot < 2; ++slot)
            listEnd<counted>(listing.ends[listed + slot], chunk * 64, bits, counts, rest);
        for (; slot < found; ++slot)
            listEnd<counted>(listing.ends[listed + slot], chunk * 64, bits, counts, rest);
        listed += found;
        if constexpr (counted)
            for (std::size_t kind = 0; kind < Kind::kinds; ++kind)
                counts[kind] = static_cast<std::uint16_t>(counts[kind] + std::popcount(bits.counted[kind]));
    }
    listing.count = listed;
    listing.total = counts;
}

// The lister of a Kind whose bytes Bits finds: the bits of every chunk first, then the ends, with no
// count of bits where the stretch holds none of the bytes counted, as most hold none or many. The
// bytes after the last chunk's, short of 64, read as zeros, which match nothing.
template <typename Kind, typename Bits>
void listLines(const char* data, std::size_t size, StretchListing<Kind>& listing)
{
    std::array<ChunkBits<Kind::kinds>, StretchListing<Kind>::stretchChunks> chunks;
    std::uint64_t anyCounted = 0;
    std::uint64_t crBefore = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at < size; at += 64, ++count) {
        const Block64 bytes = size - at >= 64 ? Block64::load(data + at) : Block64::loadFirst(data + at, size - at);
        chunks[count] = Bits::of(bytes, crBefore);
        for (std::size_t kind = 0; kind < Kind::kinds; ++kind)
            anyCounted |= chunks[count].counted[kind];
    }
    if (anyCounted != 0)
        listChunks<true>(chunks.data(), count, listing);
    else
        listChunks<false>(chunks.data(), count, listing);
}

void listCrLines(const char* data, std::size_t size, StretchListing<CarriageReturnLines>& listing)
{
    listLines<CarriageReturnLines, CrBits>(data, size, listing);
}

void listLineEnds(const char* data, std::size_t size, StretchListing<LineEndLines>& listing)
{
    listLines<LineEndLines, LineEndBits>(data, size, listing);
}

void listConvertedLines(const char* data, std::size_t size, StretchListing<ConvertedLines>& listing)
{
    listLines<ConvertedLines, ConvertedBits>(data, size, listing);
}
