// An input that changes between the default reading's passes is refused as such, and leaves no file.
#include <gtest/gtest.h>

#include <map>

#include "fakeplatform.h"
#include "pdf/standardfonts.h"
#include "text/unicodeconverter.h"

namespace brevund {
namespace {

// In-memory files whose input holds other bytes from its nth opening on.
class ChangingFiles : public MemoryFileSystem {
public:
    std::map<int, std::string> bytesFromOpening;  // counted from 1
    bool overwritable = true;                    // false: an output to be written once, as standard output is

    int opened() const { return opened_; }

    std::unique_ptr<InputFile> openForReading(const std::string& path) override
    {
        if (const auto change = bytesFromOpening.find(++opened_); change != bytesFromOpening.end())
            files[path] = change->second;
        return MemoryFileSystem::openForReading(path);
    }
    bool canOverwriteOutput(const std::string& path) override
    {
        return overwritable && MemoryFileSystem::canOverwriteOutput(path);
    }

private:
    int opened_ = 0;
};

TEST(ChangingInput, TheSecondPassRefusesWhatTheFirstDidNotRead)
{
    struct Case {
        const char* name;
        std::string first;  // what the passes before the last read
        std::string last;   // what the last one, which writes the pages, reads
        bool overwritable;
    };
    const Case cases[] = {
        // Into a file: a pass in the standard font stops at the arrow, the census reads it all, then the pages.
        {"a character the census did not list", "a \xE2\x86\x92 b\n", "a \xE2\x9C\x93 b\n", true},
        // Into a stream: the census finds Windows-1252 text; the pages find an arrow of the same length.
        {"a character beyond Windows-1252 after the census said none", "ab \xC3\xA9\n", "ab\xE2\x86\x92\n", false},
        {"a file that grew", std::string(5000, 'x') + "\xE2\x86\x92\n", std::string(6000, 'x') + "\xE2\x86\x92\n", true},
        {"a file emptied", "a \xE2\x86\x92 b\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto convert = [&](ChangingFiles& files, RecordingMessageBoxes& messages) {
            files.files["in.txt"] = c.first;
            files.overwritable = c.overwritable;
            FixedClock clock;
            const Platform platform{messages, files, clock, CodePage()};
            DocState state;
            ReadingOptions options;
            options.encoding = "UTF-8";
            options.standardWidths = standardFont("Courier")->widths;
            return UnicodeConverter(state, platform)
                .ConvertToPDF("in.txt", "out.pdf", "", "", "", "", "", "Courier", 10, 0, 8.5F, 11.0F, options);
        };
        // Unchanged, the conversion succeeds; its last opening of the input is the one to change.
        ChangingFiles unchanged;
        RecordingMessageBoxes quiet;
        ASSERT_TRUE(convert(unchanged, quiet));
        ChangingFiles files;
        files.bytesFromOpening[unchanged.opened()] = c.last;
        RecordingMessageBoxes messages;
        EXPECT_FALSE(convert(files, messages));
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, "in.txt: the file changed while it was being converted");
        EXPECT_EQ(files.files.count("out.pdf"), 0U);
    }
}

}  // namespace
}  // namespace brevund
