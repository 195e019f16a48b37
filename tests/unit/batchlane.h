// A line source's lines written through the batch lane and through nextline alone: the same PDF and
// the same write-outs, read in blocks of many sizes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "fakeplatform.h"
#include "pdf/linesource.h"
#include "pdf/pdfwriter.h"

namespace brevund {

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

struct FlowResult {
    std::string pdf;
    std::vector<std::size_t> writeouts;
    std::int64_t filepos;
};

// The source of in.txt on fake's files, read in blocks of blocksize bytes.
using SourceMaker = std::function<std::unique_ptr<LineSource>(FakePlatform& fake, const Flow& flow, std::size_t blocksize)>;

inline FlowResult runFlow(const Flow& flow, const SourceMaker& makeSource, std::size_t blocksize, bool oneByOne)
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
    const std::unique_ptr<LineSource> lines = makeSource(fake, flow, blocksize);
    OneByOne single(*lines);
    if (oneByOne)
        writer.writetext(single);
    else
        writer.writetext(*lines);
    writer.endpdf();
    EXPECT_TRUE(fake.messages.texts().empty());
    return {fake.files.output("out.pdf") + std::string(fake.state.outbuffer.view()), fake.files.writeouts, fake.state.filepos};
}

inline void expectSameAsOneByOne(const Flow& flow, const std::string& name, const SourceMaker& makeSource,
                                 std::initializer_list<std::size_t> blocksizes)
{
    for (const std::size_t blocksize : blocksizes) {
        const FlowResult single = runFlow(flow, makeSource, blocksize, true);
        const FlowResult lane = runFlow(flow, makeSource, blocksize, false);
        EXPECT_TRUE(lane.pdf == single.pdf) << name << ", block " << blocksize;
        EXPECT_EQ(lane.writeouts, single.writeouts) << name << ", block " << blocksize;
        EXPECT_EQ(lane.filepos, static_cast<std::int64_t>(lane.pdf.size())) << name << ", block " << blocksize;
    }
}

}  // namespace brevund
