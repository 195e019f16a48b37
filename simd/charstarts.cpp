#include "simd/charstarts.h"

#include <array>
#include <bit>

#include "simd/kernels.h"

namespace brevund {

namespace {

bool inRange(unsigned char c, unsigned first, unsigned last) { return c >= first && c <= last; }

// Where the set bit k (counted from 0) of each byte value lies, for k up to the bits it has.
constexpr std::array<std::array<std::uint8_t, 8>, 256> bitPlaces = [] {
    std::array<std::array<std::uint8_t, 8>, 256> places{};
    for (std::size_t value = 0; value < 256; ++value)
        for (std::size_t bit = 0, k = 0; bit < 8; ++bit)
            if ((value >> bit) & 1)
                places[value][k++] = static_cast<std::uint8_t>(bit);
    return places;
}();

// The bits set in each byte of x, without the library call that std::popcount becomes where the
// processor's instruction for it is not in the baseline.
std::uint64_t bitsInBytes(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}

}  // namespace

std::size_t gbkCharLength(std::string_view text, bool fourByte, bool escaped)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (!inRange(p[0], 0x81, 0xFE) || size < 2)
        return 1;
    if (inRange(p[1], 0x40, 0xFE) && p[1] != 0x7F) {
        if (escaped && p[1] == '\\' && size > 2) {
            if (p[2] == '\\')
                return 3;  // the trail byte and its escape
            if (p[2] == '(' || p[2] == ')')
                return 1;  // the backslash escapes the parenthesis
        }
        return 2;
    }
    if (fourByte && inRange(p[1], 0x30, 0x39) && size >= 4 && inRange(p[2], 0x81, 0xFE) && inRange(p[3], 0x30, 0x39))
        return 4;
    return 1;
}

std::size_t selectBit(std::uint64_t x, std::size_t k)
{
    const std::uint64_t counts = bitsInBytes(x);
    const std::uint64_t running = counts * 0x0101010101010101ULL;  // byte i: the bits of bytes 0 to i
    // The first byte whose running count passes k: the high bit of each byte says running > k.
    const std::uint64_t past = ((running | 0x8080808080808080ULL) - 0x0101010101010101ULL * (k + 1)) & 0x8080808080808080ULL;
    const auto byte = static_cast<std::size_t>(std::countr_zero(past)) / 8;
    const std::size_t skip = k - (byte == 0 ? 0 : static_cast<std::size_t>((running >> (8 * byte - 8)) & 0xFF));
    return 8 * byte + bitPlaces[(x >> (8 * byte)) & 0xFF][skip];
}

std::size_t walkUtf8(std::string_view text, std::span<std::size_t> marks) { return kernels().walkUtf8(text, marks); }

std::size_t walkGbk(std::string_view text, std::span<std::size_t> marks, bool fourByte, bool escaped)
{
    return kernels().walkGbk(text, marks, fourByte, escaped);
}

std::size_t countUtf8(std::string_view text) { return kernels().countUtf8(text); }

std::size_t countGbk(std::string_view text, bool fourByte, bool escaped) { return kernels().countGbk(text, fourByte, escaped); }

}  // namespace brevund
