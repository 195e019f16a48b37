/*
 * Tests lineCountBound over MemoryFileSystem files. Every expected bound is one more than the
 * number of CR and LF bytes, so a CR LF counts twice.
 */
#include <gtest/gtest.h>

#include "platform/fake/memoryfilesystem.h"
#include "text/linecountbound.h"

namespace brevund {
namespace {

TEST(LineCountBound, NoTextHasMoreLinesThanTheBoundAndPlainTextHasItExactly)
{
    struct Case {
        const char* name;
        std::string text;
        std::uint64_t bound;
    };
    std::string manyLines;
    for (int i = 0; i < 1000; ++i)
        manyLines += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    std::string longBlock(300 * 1024, 'x');  // past one read's block, ends at every offset of a word
    for (std::size_t at = 7; at < longBlock.size(); at += 4099)
        longBlock[at] = '\n';
    // In the mixed case there are 334 CR LF, 333 LF and 333 CR line ends, which is 1334 bytes,
    // plus one. The long block has a LF every 4099 bytes, starting at offset 7.
    const Case cases[] = {
        {"empty", "", 1},
        {"no line end", "one line", 1},
        {"LF", "a\nb\nc\n", 4},
        {"CR", "a\rb\rc", 3},
        {"CR LF counts twice, still a bound", "a\r\nb\r\n", 5},
        {"UTF-16LE", std::string("a\0\n\0b\0\n\0", 8), 3},
        {"line ends in every place of a word", "\n\r\n\n\n\r\r\n\n", 10},
        {"mixed, many", manyLines, 1000 + 333 + 1 + 1},
        {"longer than a block", longBlock, 1 + (longBlock.size() - 7 + 4098) / 4099},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.files["in.txt"] = c.text;
        EXPECT_EQ(lineCountBound(files, "in.txt"), c.bound) << c.name;
    }
}

}  // namespace
}  // namespace brevund
