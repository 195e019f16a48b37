#include "text/utf8check.h"

#include <cstdint>

#include "text/lineendscan.h"
#include "text/utf8blocks.h"

namespace brevund {

namespace {

struct Sequence {
    std::size_t length = 0;  // 0: the byte starts no character
    std::uint8_t secondLow = 0x80, secondHigh = 0xBF;  // the second byte's range: narrower after E0, ED, F0, F4
};

// What a lead byte above 127 starts: no overlong forms, no surrogates, nothing beyond U+10FFFF.
constexpr Sequence sequenceOf(std::uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    return {};
}

constexpr bool isTrail(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// A character at a time; the one that finds where a fault is.
Utf8Check checkUtf8Portable(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t length = bytes.size();
    std::size_t at = 0;
    while (at < length) {
        // Long stretches of ASCII go by at the speed of a vector compare.
        if (data[at] < 0x80) {
            at += asciiPrefix(bytes.substr(at));
            if (at == length)
                break;
        }
        // The common well-formed sequences first: two bytes, and three with a lead other than E0 and
        // ED (whose second byte has a narrower range).
        const std::uint8_t first = data[at];
        const auto trail = [&](std::size_t i) { return i < length && isTrail(data[i]); };
        if (first >= 0xC2 && first <= 0xDF && trail(at + 1)) {
            at += 2;
            continue;
        }
        if (first >= 0xE1 && first <= 0xEF && first != 0xED && trail(at + 1) && trail(at + 2)) {
            at += 3;
            continue;
        }
        const Sequence sequence = sequenceOf(first);
        bool whole = sequence.length != 0 && at + sequence.length <= length;
        if (whole) {
            whole = data[at + 1] >= sequence.secondLow && data[at + 1] <= sequence.secondHigh;
            for (std::size_t i = 2; whole && i < sequence.length; ++i)
                whole = isTrail(data[at + i]);
        }
        if (whole) {
            at += sequence.length;
            continue;
        }
        // Ill-formed, or cut off by the end of the bytes: a lead whose sequence runs past them with
        // nothing but trailing bytes after it.
        bool cutOff = sequence.length != 0 && at + sequence.length > length;
        for (std::size_t i = at + 1; cutOff && i < length; ++i)
            cutOff = isTrail(data[i]);
        return {at, cutOff ? Utf8Check::Stop::CutOff : Utf8Check::Stop::Invalid};
    }
    return {bytes.size(), Utf8Check::Stop::End};
}

#ifdef BREVUND_SCAN_SSE2
// The blocks before the one the vector check stops at hold whole, valid characters but for the last,
// which may run into that block: the portable check starts at that character's lead and finds the
// fault as it would from the start.
Utf8Check checkUtf8Avx2(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t faulty = firstFaultyBlockAvx2(data, bytes.size());
    if (faulty == noFaultyBlock)
        return {bytes.size(), Utf8Check::Stop::End};
    std::size_t from = faulty == 0 ? 0 : faulty - 1;
    while (from > 0 && isTrail(data[from]))
        --from;
    Utf8Check rest = checkUtf8Portable(bytes.substr(from));
    rest.valid += from;
    return rest;
}
#endif

Utf8Checker widestChecker()
{
    static const Utf8Checker widest = [] {
        if (const Utf8Checker avx2 = utf8Checker(Utf8Width::Avx2))
            return avx2;
        return checkUtf8Portable;
    }();
    return widest;
}

}  // namespace

Utf8Checker utf8Checker(Utf8Width width)
{
    switch (width) {
    case Utf8Width::Portable:
        return checkUtf8Portable;
#ifdef BREVUND_SCAN_SSE2
    case Utf8Width::Avx2:
        return __builtin_cpu_supports("avx2") ? checkUtf8Avx2 : nullptr;
#endif
    default:
        return nullptr;
    }
}

Utf8Check checkUtf8(std::string_view bytes) { return widestChecker()(bytes); }

}  // namespace brevund
