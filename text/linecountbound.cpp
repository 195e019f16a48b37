#include "text/linecountbound.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace brevund {

namespace {

constexpr std::uint64_t everyByte(unsigned char byte) { return 0x0101010101010101ULL * byte; }

// The high bit of each byte of word that is 0, and no other bit: eight bytes compared at once.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & low7) + low7) | word | low7);
}

static_assert(zeroBytes(0x0100FF0000800A00ULL) == 0x0080008080000080ULL);

}  // namespace

std::uint64_t lineCountBound(FileSystem& files, const std::string& path)
{
    const std::unique_ptr<InputFile> input = files.openForReading(path);
    std::vector<char> block(256 * 1024);
    std::uint64_t ends = 0;
    for (std::size_t got; (got = input->read(block.data(), block.size())) > 0;) {
        std::size_t at = 0;
        for (; at + 8 <= got; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, block.data() + at, 8);
            // A byte is LF or CR, never both: one bit a byte, summed by a multiplication.
            const std::uint64_t ones = (zeroBytes(word ^ everyByte('\n')) | zeroBytes(word ^ everyByte('\r'))) >> 7;
            ends += (ones * everyByte(1)) >> 56;
        }
        ends += static_cast<std::uint64_t>(std::count(block.begin() + static_cast<std::ptrdiff_t>(at),
                                                      block.begin() + static_cast<std::ptrdiff_t>(got), '\n')
                                           + std::count(block.begin() + static_cast<std::ptrdiff_t>(at),
                                                        block.begin() + static_cast<std::ptrdiff_t>(got), '\r'));
    }
    return ends + 1;
}

}  // namespace brevund
