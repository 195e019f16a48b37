/*
 * Tests Converter::ConvertToPDF and FileExists against the in-memory fakes of FakePlatform. Each
 * test seeds files, folders, aliases, devices or failure settings, runs one conversion and then
 * checks the file map, the recorded message boxes and the DocState. Together the tests require
 * that a failed conversion reports exactly one message and leaves any existing output byte for
 * byte, while a successful one replaces the output with the whole document.
 */
#include <gtest/gtest.h>

#include "convert/converter.h"
#include "fakeplatform.h"

namespace brevund {

// The fakes come from the FakePlatform base, which is built before the members, so state and
// platform exist when converter is built from them.
class ConvertRequest : public ::testing::Test, protected FakePlatform {
protected:
    bool convert(const std::string& input = "in.txt", const std::string& output = "out.pdf",
                 std::int16_t size = 10)
    {
        // Only input, output and size vary between tests; the document properties, the font and
        // the 8.5 by 11 inch page stay fixed.
        return converter.ConvertToPDF(input, output, "Author", "Creator", "Keywords", "Subject", "Title",
                                      "Times-Roman", size, 0, 8.5F, 11.0F);
    }

    Converter converter{state, platform};
};

TEST_F(ConvertRequest, FileExistsOnlyForAFileWithBytes)
{
    // A zero-length file counts as missing, so the only name reported as existing here is "one".
    files.files = {{"empty", ""}, {"one", "x"}};
    files.folders = {"folder"};
    EXPECT_FALSE(converter.FileExists("missing"));
    EXPECT_FALSE(converter.FileExists("empty"));
    EXPECT_FALSE(converter.FileExists(""));
    EXPECT_FALSE(converter.FileExists("folder"));
    EXPECT_TRUE(converter.FileExists("one"));
}

TEST_F(ConvertRequest, ACompleteConversionReplacesTheOldOutputWithTheWholeDocument)
{
    files.files = {{"in.txt", "Hello\r\n"}, {"out.pdf", "old bytes"}};
    EXPECT_TRUE(convert());
    const std::string& pdf = files.files["out.pdf"];
    // rfind at position 0 matches only a prefix, so the header must be the first bytes of the
    // file.
    EXPECT_EQ(pdf.rfind("%PDF-1.2\r", 0), 0U);
    EXPECT_EQ(pdf.find("old bytes"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\r");
    // filepos must equal the bytes on disk, so it counts every byte written, including the final
    // "%%EOF\r".
    EXPECT_EQ(static_cast<std::int64_t>(pdf.size()), state.filepos);
    EXPECT_NE(pdf.find("/Author (Author)\r/CreationDate"), std::string::npos);
    EXPECT_EQ(state.infile, "in.txt");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConvertRequest, AMissingOrEmptyInputIsReportedAndNothingIsTouched)
{
    files.files = {{"empty.txt", ""}, {"out.pdf", "old"}};
    // An absent file and a zero-length one get the same message, and no write-out is attempted for
    // either.
    for (const std::string input : {"C:\\no file.txt", "empty.txt"}) {
        messages.shown.clear();
        EXPECT_FALSE(convert(input));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"File '" + input + "' does not exist."});
        EXPECT_EQ(files.files["out.pdf"], "old");
        EXPECT_TRUE(files.writeouts.empty());
    }
}

TEST_F(ConvertRequest, RefusesInputAndOutputThatNameOneFile)
{
    files.files = {{"in.txt", "text"}};
    // The alias makes "./in.txt" resolve to in.txt, so the check must compare resolved files, not
    // spellings.
    files.aliases = {{"./in.txt", "in.txt"}};
    EXPECT_FALSE(convert("in.txt", "./in.txt"));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Input and output must be different files."});
    EXPECT_EQ(files.files["in.txt"], "text");
}

TEST_F(ConvertRequest, AnOutputThatCannotBeReplacedKeepsItsContentAndNoStageRuns)
{
    files.files = {{"in.txt", "text"}, {"out.pdf", "old"}};
    // The failed deletion is reported before any stage runs, and the old content stays.
    files.undeletable = {"out.pdf"};
    EXPECT_FALSE(convert());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot delete the file 'out.pdf': Permission denied"});
    EXPECT_EQ(files.files["out.pdf"], "old");
    EXPECT_TRUE(files.writeouts.empty());
}

// Whatever ends a conversion early, an old output stays byte for byte, and nothing is left beside it.
TEST_F(ConvertRequest, AFailedConversionLeavesTheOldOutputAsItWasFound)
{
    struct Case {
        const char* name;
        std::int16_t size;    // 0 fails in initlayout, before any stage
        bool unreadable;      // the input passes the length check, then cannot be opened
        long long spaceLeft;  // the disk fills after this many bytes; -1 for never
        std::string message;
    };
    const Case cases[] = {
        {"initlayout fails", 0, false, -1, "Division by zero"},
        {"a stage fails", 10, true, -1, "Cannot open the file 'in.txt': No such file or directory"},
        {"the disk fills", 10, false, 40000, "Cannot write the file 'out.pdf': No space left on device"},
    };
    // An empty old output is run as well, because it must also come back as an empty file and not
    // disappear.
    for (const std::string old : {"old bytes", ""}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (old.empty() ? ", an empty output" : ", an old output"));
            messages.shown.clear();
            // The input is 100000 bytes, so the 40000-byte disk limit fills partway through
            // writing the output.
            files.files = {{"in.txt", std::string(100000, 'x')}, {"out.pdf", old}};
            files.unreadable.clear();
            if (c.unreadable)
                files.unreadable.insert("in.txt");
            files.spaceLeft = c.spaceLeft;
            EXPECT_FALSE(convert("in.txt", "out.pdf", c.size));
            EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
            // Comparing the whole map also shows that no temporary or partial file is left behind.
            EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"in.txt", std::string(100000, 'x')}, {"out.pdf", old}}));
            // Every output the conversion opened must have been closed again, on every failure
            // path.
            EXPECT_EQ(files.outputsOpen, 0);
        }
    }
}

TEST_F(ConvertRequest, AFailedWriteIsReportedOnceAndLeavesNoOutput)
{
    files.files = {{"in.txt", std::string(100000, 'x')}};
    EXPECT_FALSE(convert("in.txt", "missing/out.pdf"));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Cannot write the file 'missing/out.pdf': No such file or directory"});

    messages.shown.clear();
    // spaceLeft stays set for this second conversion, after the first one failed on its missing
    // folder.
    files.spaceLeft = 5000;  // the disk fills during the first write-out
    EXPECT_FALSE(convert("in.txt", "full.pdf"));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot write the file 'full.pdf': No space left on device"});
    // Only in.txt remains, so neither failed output exists as a file afterwards.
    EXPECT_EQ(files.files.size(), 1U);
}

TEST_F(ConvertRequest, AnOutputThatIsNoFileIsWrittenThroughAndNeverRemoved)
{
    files.files = {{"in.txt", "Hello\r\n"}};
    // A device lives in its own map, so writing to it never creates an entry in files.
    files.devices = {{"/dev/printer", ""}};
    EXPECT_TRUE(convert("in.txt", "/dev/printer"));
    EXPECT_EQ(files.devices["/dev/printer"].substr(0, 9), "%PDF-1.2\r");
    EXPECT_EQ(files.files.size(), 1U);

    files.unreadable = {"in.txt"};
    EXPECT_FALSE(convert("in.txt", "/dev/printer"));
    // After the failed read, the device is still there and has not been deleted like a file.
    EXPECT_EQ(files.devices.count("/dev/printer"), 1U);
}

TEST_F(ConvertRequest, RefusesToWriteThroughALinkToAMissingFile)
{
    files.files = {{"in.txt", "text"}};
    files.aliases = {{"link.pdf", "gone.pdf"}};
    EXPECT_FALSE(convert("in.txt", "link.pdf"));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Cannot write the file 'link.pdf': it is a symbolic link to a missing file"});
    // The conversion refuses before writing, so the link's missing target is never created.
    EXPECT_EQ(files.files.count("gone.pdf"), 0U);
}

}  // namespace brevund
