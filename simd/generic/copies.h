// The copies of a line's bytes into the output, written once over the ISA's Vector: as they are, and
// with a backslash before each backslash and parenthesis. Neither reads past the text nor writes past
// its copy. Included inside each ISA's region and namespace, after simd/generic/linescan.h.

// The first and the last of the size bytes at in (bytes to twice as many) to out, in two moves of a
// fixed size, which the compiler makes single moves, not the library's copy.
template <std::size_t bytes>
[[gnu::always_inline]] inline void moveBothEnds(char* out, const char* in, std::size_t size)
{
    struct Move {
        char part[bytes];
    };
    Move first, last;
    std::memcpy(&first, in, bytes);
    std::memcpy(&last, in + size - bytes, bytes);
    std::memcpy(out, &first, bytes);
    std::memcpy(out + size - bytes, &last, bytes);
}

// The size bytes of a line in whole vectors that may overlap: up to four vectors' worth in four moves
// without a branch on the length (most lines are no longer), a longer line in a loop; a line shorter
// than a vector in two overlapping moves of the widest size that fits. For the lengths of a line the
// library's copy costs more in its call than in its moves.
char* copyLine(char* out, const char* in, std::size_t size)
{
    constexpr std::size_t width = Vector::size;
    if (size >= width && size <= 4 * width) {
        // The first two vectors and the last two, each pair moved back to fit a shorter line.
        const std::size_t second = std::min(width, size - width);
        const std::size_t third = std::max(size, 2 * width) - 2 * width;
        const Vector a = Vector::load(in), b = Vector::load(in + second), c = Vector::load(in + third),
                     d = Vector::load(in + size - width);
        a.store(out);
        b.store(out + second);
        c.store(out + third);
        d.store(out + size - width);
    } else if (size > 4 * width) {
        for (std::size_t at = 0; at + width < size; at += width)
            Vector::load(in + at).store(out + at);
        Vector::load(in + size - width).store(out + size - width);
    } else if (width > 16 && size >= 16) {
        moveBothEnds<16>(out, in, size);
    } else if (size >= 8) {
        moveBothEnds<8>(out, in, size);
    } else if (size >= 4) {
        moveBothEnds<4>(out, in, size);
    } else {
        for (std::size_t at = 0; at < size; ++at)
            out[at] = in[at];
    }
    return out + size;
}

// A vector at a time while a whole vector of text is left: it goes out whole, and where it holds an
// escape its bytes up to the first escape stand, the backslash follows, and the next vector starts at
// the escaped byte. The copy never has less room left than the text it has still to copy, so a whole
// vector written there is overwritten by what follows it. The last bytes go out in exact moves between
// their escapes.
char* copyEscaped(char* out, std::string_view text)
{
    const char* from = text.data();
    const char* const end = from + text.size();
    while (end - from >= static_cast<std::ptrdiff_t>(Vector::size)) {
        const Vector bytes = Vector::load(from);
        bytes.store(out);
        const std::uint64_t escapes = escapesIn(bytes).bits();
        if (escapes == 0) {
            out += Vector::size;
            from += Vector::size;
            continue;
        }
        const auto before = static_cast<std::size_t>(std::countr_zero(escapes));
        out[before] = '\\';
        out[before + 1] = from[before];
        out += before + 2;
        from += before + 1;
    }
    // The rest's escapes, from the vector that ends the text where there is one, never read past it.
    const auto rest = static_cast<std::size_t>(end - from);
    std::uint64_t escapes = text.size() >= Vector::size ? escapesIn(Vector::load(end - Vector::size)).bits() >> (Vector::size - rest)
                                                        : escapesIn(Vector::loadFirst(from, rest)).bits();
    std::size_t done = 0;
    for (; escapes != 0; escapes &= escapes - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
        out = copyLine(out, from + done, at - done);
        *out++ = '\\';
        done = at;  // the escaped byte goes with the next stretch
    }
    return copyLine(out, from + done, rest - done);
}
