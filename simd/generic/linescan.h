// The scans for line ends, written once over the ISA's Vector and Block64: the classic reading's
// lines end at carriage returns, the default reading's at LF and CR. Included inside each ISA's region
// and namespace, after simd/generic/block64.h.

// The bits from the first up to, not including, the lowest set bit of mask; all of window where none is set.
[[gnu::always_inline]] inline std::uint64_t bitsBefore(std::uint64_t mask, std::uint64_t window)
{
    return mask == 0 ? window : (mask & (0 - mask)) - 1;
}

[[gnu::always_inline]] inline std::uint64_t firstBits(std::size_t count) { return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1; }

// Backslashes and parentheses: "(" and ")" differ in the last bit only.
template <typename Chunk>
[[gnu::always_inline]] inline auto escapesIn(const Chunk& bytes)
{
    return bytes.eq('\\') | bytes.without(1).eq('(');
}

// The traits of the bytes of one vector before its first carriage return, added to traits; the
// window: the bits of the bytes that are the text's. True, with the return's place in end, where the
// vector holds one.
[[gnu::always_inline]] inline bool scanVectorToCr(const Vector& bytes, std::uint64_t window, LineTraits& traits, std::size_t& end)
{
    const std::uint64_t crs = bytes.eq('\r').bits() & window;
    const Mask escapes = escapesIn(bytes);
    const Mask formfeeds = bytes.eq('\f');
    const std::uint64_t before = bitsBefore(crs, window);
    // One test for the three kinds together: most lines hold none.
    if (((escapes | formfeeds | bytes.high()).bits() & before) != 0) {
        traits.escapes += static_cast<std::size_t>(std::popcount(escapes.bits() & before));
        traits.formfeed |= (formfeeds.bits() & before) != 0;
        traits.highbytes |= (bytes.high().bits() & before) != 0;
    }
    end = static_cast<std::size_t>(std::countr_zero(crs));
    return crs != 0;
}

// The same for the default reading's line ends, LF and CR, and what it finds before them.
[[gnu::always_inline]] inline bool scanVectorToLineEnd(const Vector& bytes, std::uint64_t window, LineFindings& findings, std::size_t& end)
{
    const std::uint64_t escapes = escapesIn(bytes).bits();
    // BS, tab, LF, form feed, CR, ESC and every byte above 127 are below 28 as signed bytes: one test
    // finds them all.
    if ((bytes.signedBelow(28).bits() & window) == 0) {
        findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes & window));
        return false;
    }
    const std::uint64_t ends = (bytes.eq('\n') | bytes.eq('\r')).bits() & window;
    const std::uint64_t before = bitsBefore(ends, window);
    findings.traits.escapes += static_cast<std::size_t>(std::popcount(escapes & before));
    findings.traits.formfeed |= (bytes.eq('\f').bits() & before) != 0;
    findings.traits.highbytes |= (bytes.high().bits() & before) != 0;
    findings.tabs |= ((bytes.eq('\t') | bytes.eq('\b') | bytes.eq(0x1B)).bits() & before) != 0;
    // Bytes 80 to BF are below C0 as signed bytes.
    findings.trailing += static_cast<std::size_t>(std::popcount(bytes.signedBelow(-64).bits() & before));
    end = static_cast<std::size_t>(std::countr_zero(ends));
    return ends != 0;
}

// A scan of text a vector at a time up to the first line end that scanVector finds; the last bytes in
// a vector of their own, never read past.
template <typename Found, bool (*scanVector)(const Vector&, std::uint64_t, Found&, std::size_t&)>
std::size_t scanText(std::string_view text, Found& found)
{
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t end = 0;
    std::size_t at = 0;
    for (; at + Vector::size <= size; at += Vector::size)
        if (scanVector(Vector::load(bytes + at), firstBits(Vector::size), found, end))
            return at + end;
    if (at < size && scanVector(Vector::loadFirst(bytes + at, size - at), firstBits(size - at), found, end))
        return at + end;
    return size;
}

std::size_t scanToCr(std::string_view text, LineTraits& traits)
{
    return scanText<LineTraits, scanVectorToCr>(text, traits);
}

std::size_t scanToLineEnd(std::string_view text, LineFindings& findings)
{
    return scanText<LineFindings, scanVectorToLineEnd>(text, findings);
}

// Every byte the classic scan looks for: carriage returns, escapes, form feeds, bytes above 127.
[[gnu::always_inline]] inline Block64::Masks crScanBytes(const Block64& bytes)
{
    return bytes.eq('\r') | escapesIn(bytes) | bytes.eq('\f') | bytes.high();
}

// A long stretch of a line, where the bytes the scan looks for are far apart: 128 bytes at a time are
// only tested for any of them, and go through the scan only where they hold one.
std::size_t scanStretchToCr(std::string_view text, LineTraits& traits)
{
    std::size_t at = 0;
    for (; at + 128 <= text.size(); at += 128) {
        if (!(crScanBytes(Block64::load(text.data() + at)) | crScanBytes(Block64::load(text.data() + at + 64))).any())
            continue;
        if (const std::size_t end = scanToCr(text.substr(at, 128), traits); end < 128)
            return at + end;
    }
    return at + scanToCr(text.substr(at), traits);
}
