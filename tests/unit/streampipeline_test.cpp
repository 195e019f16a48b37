// Streams compressed on other threads while the text flows on give the bytes of compressing each in place.
#include <gtest/gtest.h>

#include <string>

#include "inmemoryconversion.h"

namespace brevund {
namespace {

std::string convert(const std::string& text, unsigned threads, bool standard)
{
    ReadingOptions options;
    options.compress = true;
    options.compressThreads = threads;
    return convertInMemory(text, options, standard);
}

TEST(StreamPipeline, GivesTheBytesOfCompressingInPlace)
{
    struct Case {
        const char* name;
        std::string text;
        bool standard;
    };
    std::string words;  // some hundred pages: many chunks, each of many pages
    for (int line = 0; words.size() < 1'500'000; ++line)
        words += "line " + std::to_string(line) + (line % 7 == 0 ? "\f" : "") + " of words (and escapes \\) to fill\n";
    std::string mixed;
    for (int line = 0; mixed.size() < 600'000; ++line)
        mixed += std::to_string(line) + " \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 \xE2\x86\x92\n";
    const Case cases[] = {
        {"a page, less than a chunk", "one short line\n", true},
        {"standard font, many chunks", words, true},
        {"embedded fonts, many chunks", mixed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string inPlace = convert(c.text, 0, c.standard);
        ASSERT_FALSE(inPlace.empty());
        for (unsigned threads : {1U, 2U, 3U}) {
            SCOPED_TRACE(threads);
            EXPECT_TRUE(convert(c.text, threads, c.standard) == inPlace);
        }
    }
}

}  // namespace
}  // namespace brevund
