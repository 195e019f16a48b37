// Input lines read in blocks: every block size and every read size give the lines of a whole read.
#include <gtest/gtest.h>

#include "fakeplatform.h"
#include "pdf/inputlines.h"

namespace brevund {

namespace {

struct ReadLine {
    std::string text;
    std::size_t escapes;
    bool formfeed;
    bool highbytes;
    bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> readAll(const std::string& input, std::size_t blocksize, std::size_t readsize)
{
    MemoryFileSystem files;
    files.files["in.txt"] = input;
    files.readSize = readsize;
    InputLines lines(files.openForReading("in.txt"), CodePage(), blocksize);
    std::vector<ReadLine> result;
    std::string_view line;
    LineTraits traits;
    while (lines.nextline(line, traits))
        result.push_back({std::string(line), traits.escapes, traits.formfeed, traits.highbytes});
    return result;
}

}  // namespace

TEST(InputLines, BlockEndsAnywhereGiveTheSameLines)
{
    const std::pair<std::string, std::vector<ReadLine>> cases[] = {
        {"ab\r\ncd\r\n", {{"ab", 0, false, false}, {"cd", 0, false, false}}},
        {"a\rb\r\r\nc", {{"a", 0, false, false}, {"b", 0, false, false}, {"", 0, false, false}, {"c", 0, false, false}}},
        {"\n\r\n\n", {{"\n", 0, false, false}, {"\n", 0, false, false}}},  // a lone LF is part of its line
        {"x\\\\\\\\(\r\n)\\", {{"x\\\\\\\\(", 5, false, false}, {")\\", 2, false, false}}},  // escape runs
        {"\xE6\x96\x87\xE5\xAD\x97\r\n\f\xC3\xA9\r", {{"\xE6\x96\x87\xE5\xAD\x97", 0, false, true}, {"\f\xC3\xA9", 0, true, true}}},
        {std::string(100, 'x') + "(\r\n" + "y", {{std::string(100, 'x') + "(", 1, false, false}, {"y", 0, false, false}}},
        {"\r", {{"", 0, false, false}}},
        {"\r\n\r\n", {{"", 0, false, false}, {"", 0, false, false}}},
    };
    for (const auto& [input, expected] : cases) {
        for (std::size_t blocksize = 1; blocksize <= 9; ++blocksize)
            for (std::size_t readsize : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20})
                EXPECT_EQ(readAll(input, blocksize, readsize), expected)
                    << "block " << blocksize << ", reads of " << readsize << ": " << input;
    }
}

TEST(InputLines, AFailedReadIsThrown)
{
    class FailingFile : public InputFile {
    public:
        std::size_t read(char*, std::size_t) override { throw std::runtime_error("Cannot read the file 'in.txt': I/O error"); }
    };
    InputLines lines(std::make_unique<FailingFile>(), CodePage());
    std::string_view line;
    LineTraits traits;
    EXPECT_THROW(lines.nextline(line, traits), std::runtime_error);
}

}  // namespace brevund
