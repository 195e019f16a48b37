// Lines that go from the reader's block straight into the output: the same PDF, and the same write-outs,
// as the same lines taken one at a time through nextline.
#include <gtest/gtest.h>

#include <random>

#include "batchlane.h"
#include "kerneltest.h"
#include "pdf/inputlines.h"

namespace brevund {

namespace {

void expectSameAsOneByOne(const Flow& flow, const std::string& name,
                          std::initializer_list<std::size_t> blocksizes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 64})
{
    const SourceMaker inputLines = [](FakePlatform& fake, const Flow& read, std::size_t blocksize) {
        return std::make_unique<InputLines>(fake.files.openForReading("in.txt"), read.codepage, blocksize);
    };
    brevund::expectSameAsOneByOne(flow, name, inputLines, blocksizes);
}

}  // namespace

TEST(OrdinaryLines, LinesAtBlockAndPageEndsAndAroundTheWrapWidth)
{
    const std::pair<std::string, Flow> cases[] = {
        // Blocks of 1 to 13 bytes end in every place of these lines, a CR LF split between two blocks too.
        {"CR LF, CR and LF", {"one\r\ntwo\rthree\nfour\r\n\r\n\rfive\r\n"}},
        {"no line end at the end", {"ab\r\ncd\r\nef"}},
        {"page ends", {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", CodePage(), 10, 2}},
        {"one short of, at and one past the width", {"123456789\r\n1234567890\r\n12345678901\r\n123456789\r\n"}},
        {"escapes one short of, at and past the width",
         {"1234567(\r\n12345678(\r\n123456789(\r\n\\\\\\\\\\\r\n(((((\r\n((((((\r\n"}},
        {"spaces trimmed", {"  lead\r\ntrail   \r\n   \r\n 0123456789 \r\n x\r\n"}},
        {"spaces kept in front", {"  lead\r\ntrail   \r\n   \r\n 0123456789 \r\n x\r\n", CodePage(), 10, 3, true}},
        {"form feeds between", {"a\r\n\fb\r\nc\r\nd\r\ne\fe\r\nf\r\n"}},
        {"wrapped lines between", {"a\r\nHello world, this is a test\r\nb\r\nc\r\nd\r\n", CodePage(), 10, 4}},
    };
    for (const auto& [name, flow] : cases)
        expectSameAsOneByOne(flow, name);
    // Bytes above 127 in each code page: double-byte characters with a trail byte 5C that takes an
    // escape, UTF-8 sequences, lines of them one short of, at and past the width in bytes.
    const std::string highbytes = "\xE9\r\n\x81\x5C\x81\x5C(\r\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\r\n"
                                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\r\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x\r\n";
    for (const auto kind : {CodePage::Kind::SingleByte, CodePage::Kind::Gbk, CodePage::Kind::Utf8})
        expectSameAsOneByOne({highbytes, CodePage(kind)}, "high bytes, code page " + std::to_string(static_cast<int>(kind)));
}

TEST(OrdinaryLines, WriteOutsComeAtTheSameLines)
{
    // Enough lines to pass the buffer's limit many times, and a line that outgrows a small block.
    std::string input;
    for (int line = 0; line < 6000; ++line)
        input += std::string(static_cast<std::size_t>(line % 37), static_cast<char>('a' + line % 26))
                 + (line % 5 == 0 ? "(x)" : "") + (line % 3 == 0 ? "\r\n" : "\r");
    input += std::string(300, 'y') + "\r\n";
    for (const auto kind : {CodePage::Kind::SingleByte, CodePage::Kind::Utf8})
        expectSameAsOneByOne({input, CodePage(kind), 80, 50}, "many lines", {7, 256, 4096, 1 << 20});
    // Characters of two bytes before the limit: the buffer passes it in bytes long before in characters.
    std::string wide;
    for (int line = 0; line < 3000; ++line)
        wide += std::string(static_cast<std::size_t>(line % 19), 'w') + "\xC3\xA9\xC3\xA9\xC3\xA9\r\n";
    expectSameAsOneByOne({wide + input, CodePage(CodePage::Kind::Utf8), 80, 50}, "characters of two bytes", {256, 1 << 20});
}

TEST(OrdinaryLines, RandomLinesGiveTheSameBytes)
{
    std::mt19937 random(5);
    const std::string alphabet = "aaaaaaaaab  ,.()\\\f\r\r\r\n\xE9\x81\xC3\xA9";
    for (int sample = 0; sample < 40; ++sample) {
        std::string input;
        const std::size_t size = random() % 300;
        for (std::size_t i = 0; i < size; ++i)
            input += alphabet[random() % alphabet.size()];
        const auto kind = static_cast<CodePage::Kind>(random() % 3);
        expectSameAsOneByOne({input, CodePage(kind), static_cast<std::int32_t>(2 + random() % 20), 4, sample % 2 == 0},
                             "sample " + std::to_string(sample), {1, 3, 8, 29, 1024});
    }
}

TEST_P(KernelTest, OrdinaryLinesAcrossChunksStretchesAndBlocksGiveTheSameBytes)
{
    // Lines of every length from none to longer than a stretch of masks, with CR LF and CR, escapes and
    // form feeds and high bytes; blocks that cut them anywhere, a CR LF between two blocks too.
    std::mt19937 random(17);
    const std::string specials = "()\\\f\xE9 ";
    std::vector<std::string> inputs;
    for (int sample = 0; sample < 6; ++sample) {
        std::string input;
        while (input.size() < 6000) {
            const std::size_t length = random() % 8 == 0 ? random() % 1500 : random() % 90;
            std::string line(length, static_cast<char>('a' + random() % 26));
            for (char& c : line)
                if (random() % 40 == 0)
                    c = specials[random() % specials.size()];
            input += line + (random() % 3 == 0 ? "\r" : "\r\n");
        }
        inputs.push_back(input);
    }
    // Both walks with this ISA's kernels, against the portable scan.
    const auto maker = [](Isa isa, LineWalk walk) -> SourceMaker {
        return [isa, walk](FakePlatform& fake, const Flow& read, std::size_t blocksize) {
            return std::make_unique<InputLines>(fake.files.openForReading("in.txt"), read.codepage, blocksize, isa, walk);
        };
    };
    const SourceMaker portable = maker(Isa::Portable, LineWalk::Scanned);
    for (const LineWalk walk : {LineWalk::Masked, LineWalk::Scanned}) {
        const SourceMaker withIsa = maker(isa(), walk);
        for (std::size_t at = 0; at < inputs.size(); ++at) {
            const Flow flow{inputs[at], CodePage(static_cast<CodePage::Kind>(at % 3)), 120, 60, at % 2 == 0};
            const std::string name = "input " + std::to_string(at) + (walk == LineWalk::Masked ? ", masked" : ", scanned");
            brevund::expectSameAsOneByOne(flow, name, withIsa, {7, 64, 1000, 1025, 4096, 1 << 16});
            for (const std::size_t blocksize : {std::size_t{63}, std::size_t{1 << 16}})
                EXPECT_TRUE(runFlow(flow, withIsa, blocksize, false).pdf == runFlow(flow, portable, blocksize, false).pdf)
                    << name << ", block " << blocksize;
        }
    }
}

}  // namespace brevund
