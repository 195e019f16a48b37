// Lines that go from the reader's block straight into the output: the same PDF, and the same write-outs,
// as the same lines taken one at a time through nextline.
#include <gtest/gtest.h>

#include <random>

#include "fakeplatform.h"
#include "pdf/inputlines.h"
#include "pdf/pdfwriter.h"

namespace brevund {

namespace {

// The lines of a reader through nextline alone, as a source without a block hands them over.
class OneByOne : public LineSource {
public:
    explicit OneByOne(LineSource& lines) : lines_(lines) {}
    bool nextline(std::string_view& line, LineTraits& traits) override { return lines_.nextline(line, traits); }
    LongLine* longline() override { return lines_.longline(); }
    CodePage codepage() const override { return lines_.codepage(); }

private:
    LineSource& lines_;
};

struct Flow {
    std::string input;
    CodePage codepage = CodePage();
    std::int32_t linechars = 10;
    std::int32_t linesperpage = 3;
    bool keepleadingspaces = false;
};

struct Result {
    std::string pdf;
    std::vector<std::size_t> writeouts;
    std::int64_t filepos;
};

Result run(const Flow& flow, std::size_t blocksize, bool oneByOne)
{
    FakePlatform fake;
    fake.platform.codepage = flow.codepage;
    fake.files.files["in.txt"] = flow.input;
    PdfWriter writer(fake.state, fake.platform, WriterSettings{.keepleadingspaces = flow.keepleadingspaces});
    writer.initlayout("Courier", 12, 0, 8.5F, 11.0F);
    fake.state.infile = "in.txt";
    fake.state.outfile = "out.pdf";
    fake.state.linechars = flow.linechars;
    fake.state.linesperpage = flow.linesperpage;
    writer.writeheader();
    writer.writeprolog();
    InputLines lines(fake.files.openForReading("in.txt"), flow.codepage, blocksize);
    OneByOne single(lines);
    if (oneByOne)
        writer.writetext(single);
    else
        writer.writetext(lines);
    writer.endpdf();
    EXPECT_TRUE(fake.messages.texts().empty());
    return {fake.files.files["out.pdf"] + fake.state.outbuffer, fake.files.writeouts, fake.state.filepos};
}

void expectSameAsOneByOne(const Flow& flow, const std::string& name,
                          std::initializer_list<std::size_t> blocksizes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 64})
{
    for (const std::size_t blocksize : blocksizes) {
        const Result single = run(flow, blocksize, true);
        const Result lane = run(flow, blocksize, false);
        EXPECT_TRUE(lane.pdf == single.pdf) << name << ", block " << blocksize;
        EXPECT_EQ(lane.writeouts, single.writeouts) << name << ", block " << blocksize;
        EXPECT_EQ(lane.filepos, static_cast<std::int64_t>(lane.pdf.size())) << name << ", block " << blocksize;
    }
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

}  // namespace brevund
