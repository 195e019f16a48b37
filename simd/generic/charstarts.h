// The walks over the characters of a multi-byte code page, 64 bytes at a time, written once over the
// ISA's Block64 (simd/charstarts.h says what they do). Included inside each ISA's region and
// namespace, after simd/generic/block64.h, with a selectBitOf of the ISA's own.

namespace charstarts {

constexpr std::size_t blockSize = 64;
constexpr std::uint64_t evenBits = 0x5555555555555555ULL;
constexpr std::uint64_t oddBits = ~evenBits;

[[gnu::always_inline]] inline std::uint64_t firstBitsOf(std::size_t n) { return n >= blockSize ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The UTF-8 leads whose characters are well formed wherever their continuation bytes follow.
inline constexpr ByteSet plainLeads2 = byteSetWhere([](unsigned char byte) { return isPlainUtf8Lead(byte, 2); });
inline constexpr ByteSet plainLeads3 = byteSetWhere([](unsigned char byte) { return isPlainUtf8Lead(byte, 3); });

// The classes of the sets asked for; in a block without high bytes, none.
template <unsigned sets>
[[gnu::always_inline]] inline ByteClasses classesOf(const Block64& bytes)
{
    ByteClasses classes;
    classes.high = bytes.high().bits();
    if (classes.high == 0)
        return classes;
    if constexpr ((sets & ByteClasses::Utf8) != 0) {
        classes.continuation = bytes.inRange(0x80, 0xBF).bits();
        classes.lead2 = bytes.template in<plainLeads2>().bits();
        classes.lead3 = bytes.template in<plainLeads3>().bits();
    }
    if constexpr ((sets & ByteClasses::Gbk) != 0) {
        classes.leadByte = bytes.inRange(0x81, 0xFE).bits();
        classes.asciiTrail = bytes.inRange(0x40, 0x7E).bits();
    }
    if constexpr ((sets & ByteClasses::Backslash) != 0)
        classes.backslash = bytes.eq('\\').bits();
    if constexpr ((sets & ByteClasses::Digit) != 0)
        classes.digit = bytes.inRange(0x30, 0x39).bits();
    return classes;
}

// The bytes of a block that begin characters, among its first end; end 0 where the block has to be
// walked one character at a time.
struct BlockStarts {
    std::uint64_t starts = 0;
    std::size_t end = 0;
};

// UTF-8: a block, or the stretch at its start, is plainly well formed where every high byte is a
// continuation byte or a plain lead of two or three bytes, and the continuation bytes are exactly those
// the leads call for. A character cut by the end of a block that text goes on after (not last) is left
// for the next block, which begins at its lead; one cut by the end of text is not plainly well formed.
[[gnu::always_inline]] inline BlockStarts utf8Starts(const ByteClasses& classes, std::size_t size, bool last)
{
    if (classes.high == 0)
        return {firstBitsOf(size), size};
    if ((classes.high & ~(classes.continuation | classes.lead2 | classes.lead3)) != 0)
        return {};
    std::size_t end = size;
    if (!last && ((classes.lead2 >> 63) | (classes.lead3 >> 62)) != 0)
        end = (classes.lead3 >> 62) & 1 ? blockSize - 2 : blockSize - 1;
    const std::uint64_t inside = firstBitsOf(end);
    const std::uint64_t lead2 = classes.lead2 & inside;
    const std::uint64_t lead3 = classes.lead3 & inside;
    if (((lead2 >> 63) | (lead3 >> 62)) != 0)
        return {};
    const std::uint64_t called = (lead2 << 1) | (lead3 << 1) | (lead3 << 2);
    if (called != (classes.continuation & inside))
        return {};
    return {~classes.continuation & inside, end};
}

// The high bytes inside a stretch of code page 936, in runs that pair up from their starts: the bytes
// that trail a lead within a run, and the byte after each run of odd length (its last byte's trail
// where that byte may be one).
struct PairedRuns {
    std::uint64_t trails = 0;
    std::uint64_t afterOdd = 0;
};
[[gnu::always_inline]] inline PairedRuns pairRuns(std::uint64_t runs, std::uint64_t inside)
{
    const std::uint64_t runStarts = runs & ~(runs << 1);
    // Adding a run's start bit clears the run and sets the bit after it.
    const std::uint64_t evenStartRuns = runs + (runStarts & evenBits);
    const std::uint64_t oddStartRuns = runs + (runStarts & oddBits);
    const std::uint64_t fromEven = runs & ~evenStartRuns;  // the bytes of runs that start at even bits
    const std::uint64_t leads = (fromEven & evenBits) | (runs & ~fromEven & oddBits);
    // The byte after each run of odd length: a run from an even bit ends at an odd one, and back.
    return {runs & ~leads, ((evenStartRuns & ~runs & oddBits) | (oddStartRuns & ~runs & evenBits)) & inside};
}

// Code page 936: high bytes come in runs that begin at character starts, and pair up from the start
// of each run (every high byte but 80 and FF is a lead byte, every one but FF a trail byte). The last
// byte of a run of odd length takes the byte after it as its trail where that byte lies in 40 to 7E,
// and in escaped text a trail byte 5C brings its escaping backslash, while before an escaped
// parenthesis the lead byte stands alone. Four-byte characters and the bytes 80 and FF go the exact
// way. A run that a block which text goes on after (not last) ends with waits for the next block, which
// begins at its start. parentheses: the bytes "(" and ")" of an escaped block.
template <bool fourByte, bool escaped>
[[gnu::always_inline]] inline BlockStarts gbkStarts(const ByteClasses& classes, std::uint64_t parentheses, std::size_t size, bool last)
{
    if (classes.high == 0)
        return {firstBitsOf(size), size};
    if ((classes.high & ~classes.leadByte) != 0)  // 80 or FF
        return {};
    std::size_t end = size;
    if (!last && (classes.high >> 63) != 0) {
        if (classes.high == ~std::uint64_t{0})
            return {evenBits, blockSize};  // a run through the whole block: 32 pairs
        end = blockSize - static_cast<std::size_t>(std::countl_one(classes.high));
    }
    std::uint64_t inside = firstBitsOf(end);
    const PairedRuns runs = pairRuns(classes.high & inside, inside);
    if (fourByte && (runs.afterOdd & classes.digit) != 0)
        return {};
    std::uint64_t trails = runs.trails | (runs.afterOdd & classes.asciiTrail);
    if (escaped) {
        std::uint64_t trail5C = runs.afterOdd & classes.backslash;
        if ((trail5C >> 63) != 0) {
            if (last)
                return {};  // nothing follows it
            // What follows it lies in the next block: its lead, which ends a run, waits with it.
            end = blockSize - 2;
            inside = firstBitsOf(end);
            trail5C &= inside;
        }
        // A trail byte 5C followed by its escaping backslash brings it along; before an escaped
        // parenthesis the lead byte stands alone.
        trails |= (trail5C & (classes.backslash >> 1)) << 1;
        trails &= ~(trail5C & (parentheses >> 1));
    }
    return {inside & ~trails, end};
}

// How the walks find the starts of a block (64 bytes at block, from which the first drop are dropped,
// the block's bytes of text size of them, whether text ends with them) and measure one character.
struct Utf8Rule {
    [[gnu::always_inline]] static BlockStarts starts(const Block64& bytes, std::size_t drop, std::size_t size, bool last)
    {
        ByteClasses classes = classesOf<ByteClasses::Utf8>(bytes);
        classes.drop(drop);
        return utf8Starts(classes, size, last);
    }
    static std::size_t length(std::string_view text) { return utf8CharLength(text); }
};

template <bool fourByte, bool escaped>
struct GbkRule {
    static constexpr unsigned sets = ByteClasses::Gbk | (escaped ? ByteClasses::Backslash : 0U) | (fourByte ? ByteClasses::Digit : 0U);
    [[gnu::always_inline]] static BlockStarts starts(const Block64& bytes, std::size_t drop, std::size_t size, bool last)
    {
        ByteClasses classes = classesOf<sets>(bytes);
        classes.drop(drop);
        const std::uint64_t parentheses = escaped ? bytes.without(1).eq('(').bits() >> drop : 0;
        return gbkStarts<fourByte, escaped>(classes, parentheses, size, last);
    }
    static std::size_t length(std::string_view text) { return gbkCharLength(text, fourByte, escaped); }
};

// The walk over text, block by block.
template <typename Rule>
class Walk {
public:
    Walk(std::string_view text, std::span<std::size_t> marks) : text_(text), marks_(marks) {}

    std::size_t run()
    {
        const std::size_t size = text_.size();
        const std::size_t lastMark = marks_.empty() ? 0 : marks_.back();
        reach();
        bool singleBytes = true;
        while (at_ < size && next_ < marks_.size()) {
            const std::size_t inBlock = std::min(blockSize, size - at_);
            Block64 bytes;
            std::size_t drop = 0;
            if (inBlock == blockSize) {
                bytes = Block64::load(text_.data() + at_);
            } else if (size >= blockSize) {
                // The last 64 bytes of text, the bytes walked already dropped.
                bytes = Block64::load(text_.data() + size - blockSize);
                drop = blockSize - inBlock;
            } else {
                bytes = Block64::loadFirst(text_.data() + at_, inBlock);  // the bytes past the end read as zeros
            }
            // After a block of one-byte characters, the next is likely ASCII too.
            const BlockStarts found = inBlock == blockSize && singleBytes && !bytes.high().any()
                                          ? BlockStarts{~std::uint64_t{0}, blockSize}
                                          : Rule::starts(bytes, drop, inBlock, at_ + inBlock == size);
            singleBytes = found.starts == ~std::uint64_t{0};
            if (found.end != 0) {
                const auto count = static_cast<std::size_t>(std::popcount(found.starts));
                for (; next_ < marks_.size() && marks_[next_] < walked_ + count; ++next_)
                    marks_[next_] = at_ + selectBitOf(found.starts, marks_[next_] - walked_);
                walked_ += count;
                at_ += found.end;
                reach();
                continue;
            }
            for (const std::size_t stop = at_ + inBlock; at_ < stop && next_ < marks_.size(); reach()) {
                at_ += Rule::length(text_.substr(at_));
                ++walked_;
            }
        }
        if (next_ == marks_.size())
            return marks_.empty() ? walked_ : lastMark;  // a block may have taken characters past the last mark
        for (; next_ < marks_.size(); ++next_)
            marks_[next_] = std::string_view::npos;
        return walked_;
    }

private:
    // The marks that the characters walked reach.
    void reach()
    {
        for (; next_ < marks_.size() && marks_[next_] == walked_; ++next_)
            marks_[next_] = at_;
    }

    std::string_view text_;
    std::span<std::size_t> marks_;
    std::size_t at_ = 0;
    std::size_t walked_ = 0;
    std::size_t next_ = 0;  // the first mark not reached
};

// The characters of all of text: whole blocks by their starts, the rest and what they cannot take one
// character at a time.
template <typename Rule>
std::size_t count(std::string_view text)
{
    const std::size_t size = text.size();
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at + blockSize <= size) {
        const BlockStarts found = Rule::starts(Block64::load(text.data() + at), 0, blockSize, false);
        if (found.end != 0) {
            chars += static_cast<std::size_t>(std::popcount(found.starts));
            at += found.end;
            continue;
        }
        for (const std::size_t stop = at + blockSize; at < stop; ++chars)
            at += Rule::length(text.substr(at));
    }
    for (; at < size; ++chars)
        at += Rule::length(text.substr(at));
    return chars;
}

template <bool fourByte>
std::size_t walkGbkOf(std::string_view text, std::span<std::size_t> marks, bool escaped)
{
    return escaped ? Walk<GbkRule<fourByte, true>>(text, marks).run() : Walk<GbkRule<fourByte, false>>(text, marks).run();
}

template <bool fourByte>
std::size_t countGbkOf(std::string_view text, bool escaped)
{
    return escaped ? count<GbkRule<fourByte, true>>(text) : count<GbkRule<fourByte, false>>(text);
}

}  // namespace charstarts

std::size_t walkUtf8(std::string_view text, std::span<std::size_t> marks)
{
    return charstarts::Walk<charstarts::Utf8Rule>(text, marks).run();
}

std::size_t walkGbk(std::string_view text, std::span<std::size_t> marks, bool fourByte, bool escaped)
{
    return fourByte ? charstarts::walkGbkOf<true>(text, marks, escaped) : charstarts::walkGbkOf<false>(text, marks, escaped);
}

std::size_t countUtf8(std::string_view text) { return charstarts::count<charstarts::Utf8Rule>(text); }

std::size_t countGbk(std::string_view text, bool fourByte, bool escaped)
{
    return fourByte ? charstarts::countGbkOf<true>(text, escaped) : charstarts::countGbkOf<false>(text, escaped);
}
