// The portable kernels: plain C++, a byte at a time, for processors without the vector units of the
// other tables and as the reference the tests hold every other table against. The walks over
// multi-byte characters are the generic ones over a vector of eight bytes in a plain array.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "simd/byteset.h"
#include "simd/charstarts.h"
#include "simd/cp1252.h"
#include "simd/lines.h"
#include "simd/utf8rule.h"

namespace brevund::simd::portable {

#include "simd/declarations.h"

namespace {

// The three bytes that take a backslash in copyEscaped and that the scans and listers count as
// escapes.
bool isEscaped(unsigned char c) { return c == '\\' || c == '(' || c == ')'; }

// The lister of a kind: at each line end (isEnd, told the byte and the one before it in the stretch),
// the bytes of each kind (counted) in the stretch before it.
template <typename Kind, typename IsEnd, typename Counted>
void listLines(const char* data, std::size_t size, StretchListing<Kind>& listing, IsEnd isEnd, Counted counted)
{
    // Counts run from the start of the stretch, not from the last end: each end records the
    // running totals, and MaskedLinesOf subtracts the previous end's. For "a(\rb)\r", the ends are
    // at 2 with one escape and at 5 with two, and the total is two. A stretch is at most 1024
    // bytes, so sixteen bits hold every count.
    std::array<std::uint16_t, Kind::kinds> counts{};
    std::size_t listed = 0;
    for (std::size_t at = 0; at < size; ++at) {
        const auto c = static_cast<unsigned char>(data[at]);
        // The first byte of a stretch is told 0 as the byte before it, so a LF there is listed as
        // an end.
        if (isEnd(c, at > 0 ? static_cast<unsigned char>(data[at - 1]) : 0)) {
            listing.ends[listed++] = {static_cast<std::uint16_t>(at), counts};
            // The end byte itself is never counted, which keeps the rule of MaskedLinesOf::next
            // that line ends are none of the counted bytes.
            continue;
        }
        const std::array<bool, Kind::kinds> is = counted(c);
        for (std::size_t kind = 0; kind < Kind::kinds; ++kind)
            counts[kind] = static_cast<std::uint16_t>(counts[kind] + is[kind]);
    }
    // Ends are listed only up to size, so count and total describe exactly this call's stretch.
    listing.count = listed;
    listing.total = counts;
}

// The default reading's line ends in a batch: LF but after a CR, CR, and the tabs, form feeds and a
// terminal's BS and ESC that stop it.
bool endsBatchedLine(unsigned char c, unsigned char before)
{
    // A LF directly after a CR is not an end, so CR LF ends once, at the CR.
    return (c == '\n' && before != '\r') || c == '\r' || c == '\t' || c == '\f' || c == '\b' || c == 0x1B;
}

// With write false, convertCharacter stores nothing and out may be nullptr; the loop stops at the
// end of the input or when a character cannot be converted, and done.read tells how far it got.
template <bool write>
Cp1252Stretch convert(std::string_view utf8, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    Cp1252Stretch done;
    while (done.read < utf8.size() && cp1252tables::convertCharacter<write>(in, utf8.size(), done.read, out, done)) {
    }
    return done;
}

}  // namespace

// Returns the offset of the first CR, or the size when there is none. The traits are added to, not
// reset, so the caller's earlier counts stay.
std::size_t scanToCr(std::string_view text, LineTraits& traits)
{
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '\r')
            break;
        traits.escapes += isEscaped(c);
        traits.formfeed |= c == '\f';
        traits.highbytes |= c >= 0x80;
    }
    return at;
}

void listCrLines(const char* data, std::size_t size, StretchListing<CarriageReturnLines>& listing)
{
    listLines(
        data, size, listing, [](unsigned char c, unsigned char) { return c == '\r'; },
        [](unsigned char c) { return std::array<bool, 2>{isEscaped(c), c == '\f'}; });
}

// The result is the length of the prefix ending with the break character: for "ab,cd" it is 3. It
// is 0 when there is none, as for empty text.
std::size_t afterRightmostBreak(std::string_view text)
{
    for (std::size_t at = text.size(); at > 0; --at)
        if (breakCharacters.contains(static_cast<unsigned char>(text[at - 1])))
            return at;
    return 0;
}

// Each byte writes at most two, so out needs room for twice the text.
char* copyEscaped(char* out, std::string_view text)
{
    for (const char c : text) {
        if (isEscaped(static_cast<unsigned char>(c)))
            *out++ = '\\';
        *out++ = c;
    }
    return out;
}

char* copyLine(char* out, const char* in, std::size_t size)
{
    std::memcpy(out, in, size);
    return out + size;
}

// Stops at either LF or CR, leaving CR LF to the caller.
std::size_t scanToLineEnd(std::string_view text, LineFindings& findings)
{
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '\n' || c == '\r')
            break;
        findings.traits.escapes += isEscaped(c);
        findings.traits.formfeed |= c == '\f';
        findings.traits.highbytes |= c >= 0x80;
        findings.tabs |= c == '\t' || c == '\b' || c == 0x1B;
        findings.trailing += isUtf8Continuation(c);
    }
    return at;
}

void listLineEnds(const char* data, std::size_t size, StretchListing<LineEndLines>& listing)
{
    listLines(data, size, listing, endsBatchedLine, [](unsigned char c) {
        return std::array<bool, 3>{isEscaped(c), c >= 0x80, isUtf8Continuation(c)};
    });
}

void listConvertedLines(const char* data, std::size_t size, StretchListing<ConvertedLines>& listing)
{
    listLines(data, size, listing, endsBatchedLine, [](unsigned char c) {
        return std::array<bool, 3>{isEscaped(c), c >= 0x80, cp1252tables::threeByteBytes.contains(c)};
    });
}

std::size_t asciiPrefix(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// Bytes from CC on include only lead bytes, never continuation bytes (80 to BF).
bool mayNeedComposing(std::string_view utf8)
{
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xCC; });
}

#include "simd/generic/utf8check.h"

Utf8Check checkUtf8(std::string_view bytes) { return checkUtf8Carefully(bytes); }

Cp1252Stretch utf8ToCp1252(std::string_view utf8, char* out) { return convert<true>(utf8, out); }

// The dry conversion measures without writing; the text qualifies only when all of it was read.
bool isCp1252Text(std::string_view utf8, bool& addedInPdf13)
{
    const Cp1252Stretch stretch = convert<false>(utf8, nullptr);
    addedInPdf13 = stretch.addedInPdf13;
    return stretch.read == utf8.size();
}

// Reads exactly 64 bytes; sets selects which classes are filled, but high is always filled.
ByteClasses classBytes(const char* block, unsigned sets)
{
    ByteClasses classes;
    const auto in = [sets](unsigned which, bool is) { return (sets & which) != 0 && is; };
    for (std::size_t at = 0; at < 64; ++at) {
        const auto c = static_cast<unsigned char>(block[at]);
        const std::uint64_t bit = std::uint64_t{1} << at;
        classes.high |= c >= 0x80 ? bit : 0;
        classes.continuation |= in(ByteClasses::Utf8, isUtf8Continuation(c)) ? bit : 0;
        classes.lead2 |= in(ByteClasses::Utf8, isPlainUtf8Lead(c, 2)) ? bit : 0;
        classes.lead3 |= in(ByteClasses::Utf8, isPlainUtf8Lead(c, 3)) ? bit : 0;
        classes.leadByte |= in(ByteClasses::Gbk, c >= 0x81 && c <= 0xFE) ? bit : 0;
        classes.asciiTrail |= in(ByteClasses::Gbk, c >= 0x40 && c <= 0x7E) ? bit : 0;
        classes.backslash |= in(ByteClasses::Backslash, c == '\\') ? bit : 0;
        classes.digit |= in(ByteClasses::Digit, c >= 0x30 && c <= 0x39) ? bit : 0;
    }
    // A block with no byte above 127 returns all classes empty, so its backslash and digit bits
    // are dropped too.
    return classes.high == 0 ? ByteClasses{} : classes;
}

#include "simd/portable/vector.h"
#include "simd/generic/block64.h"

inline std::size_t selectBitOf(std::uint64_t x, std::size_t k) { return selectBit(x, k); }

#include "simd/generic/charstarts.h"

}  // namespace brevund::simd::portable
