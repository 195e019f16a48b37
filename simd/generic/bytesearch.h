// Searches of text for bytes of one kind, written once over the ISA's Vector. Included inside each
// ISA's region and namespace, after simd/generic/linescan.h.

// Where a vector's rightmost byte in mask lies, just after it: mask holds one at least.
[[gnu::always_inline]] inline std::size_t afterHighestBit(std::uint64_t mask) { return 64 - static_cast<std::size_t>(std::countl_zero(mask)); }

// The offset just after the rightmost break character in text, or 0 when it holds none: vectors from
// the end back, and the first bytes through a vector at the start, which overlaps one searched.
std::size_t afterRightmostBreak(std::string_view text)
{
    const char* const bytes = text.data();
    if (text.size() < Vector::size) {
        const std::uint64_t breaks = Vector::loadFirst(bytes, text.size()).template in<breakCharacters>().bits();
        return breaks == 0 ? 0 : afterHighestBit(breaks);
    }
    std::size_t end = text.size();
    for (; end >= Vector::size; end -= Vector::size)
        if (const std::uint64_t breaks = Vector::load(bytes + end - Vector::size).template in<breakCharacters>().bits(); breaks != 0)
            return end - Vector::size + afterHighestBit(breaks);
    // Only the bytes not searched yet.
    const std::uint64_t breaks = Vector::load(bytes).template in<breakCharacters>().bits() & firstBits(end);
    return breaks == 0 ? 0 : afterHighestBit(breaks);
}

// How many bytes at the start of text are below 128.
std::size_t asciiPrefix(std::string_view text)
{
    const char* const bytes = text.data();
    std::size_t at = 0;
    for (; at + Vector::size <= text.size(); at += Vector::size)
        if (const std::uint64_t high = Vector::load(bytes + at).high().bits(); high != 0)
            return at + static_cast<std::size_t>(std::countr_zero(high));
    if (at == text.size())
        return at;
    const std::uint64_t high = Vector::loadFirst(bytes + at, text.size() - at).high().bits();
    return high == 0 ? text.size() : at + static_cast<std::size_t>(std::countr_zero(high));
}

// True when UTF-8 text holds a lead byte from 0xCC on: a character from U+0300 on.
bool mayNeedComposing(std::string_view utf8)
{
    const char* const bytes = utf8.data();
    std::size_t at = 0;
    for (; at + Vector::size <= utf8.size(); at += Vector::size)
        if (Vector::load(bytes + at).inRange(0xCC, 0xFF).any())
            return true;
    return at < utf8.size() && Vector::loadFirst(bytes + at, utf8.size() - at).inRange(0xCC, 0xFF).any();
}
