#include <gtest/gtest.h>

#include <fstream>

#include "cli/conversions.h"
#include "cli/progressline.h"
#if BREVUND_DEFAULT_READING
#include "processrunner.h"
#endif

namespace brevund {

TEST(ProgressLine, ByteCountsTakeTheirDecimalUnit)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0 B"},           {999, "999 B"},          {1000, "1.0 kB"},        {45'649'000, "45.6 MB"},
        {1.2e9, "1.2 GB"},    {999'949'999, "999.9 MB"}, {3.5e12, "3.5 TB"},    {5e15, "5000.0 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(byteCount(bytes), text) << bytes;
}

// Without a terminal nothing is drawn and nothing is counted, and stopping twice is harmless.
TEST(ProgressLine, HiddenItCountsNothing)
{
    ProgressLine hidden(false, 100, 2);
    EXPECT_EQ(hidden.counter(0), nullptr);
    ProgressLine shown(true, 100, 2);
    ASSERT_NE(shown.counter(1), nullptr);
    EXPECT_NE(shown.counter(0), shown.counter(1));
    shown.stop();
    shown.stop();
}

#if BREVUND_DEFAULT_READING
// The line's whole is what the conversions read: it reaches 100% at their end, not after a first pass.
TEST(ProgressLine, TheWholeIsEveryPassOfEveryConversion)
{
    testing::TempDir temp;
    const std::string text = "two passes (\xC3\xA9)\nin the default reading\n" + std::string(300'000, 'x') + "\n";
    std::ofstream(temp.path("in.txt"), std::ios::binary) << text;
    for (const bool classic : {false, true}) {
        std::vector<std::string> args = {temp.path("in.txt"), "-o", temp.path("out.pdf"), "-j", "1"};
        if (classic)
            args.push_back("--classic");
        const CliOptions options = parseOptions(args);
        ProgressLine progress(true, text.size() * readingPasses(options), 1);
        ASSERT_TRUE(convertAll(options, progress).empty());
        EXPECT_EQ(progress.counter(0)->load(), text.size() * readingPasses(options)) << "classic " << classic;
        progress.stop();
    }
}
#endif

}  // namespace brevund
