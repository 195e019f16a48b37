#include <gtest/gtest.h>

#include "convert/converter.h"
#include "fakeplatform.h"

namespace brevund {

class ConvertRequest : public ::testing::Test, protected FakePlatform {
protected:
    bool convert(const std::string& input = "in.txt", const std::string& output = "out.pdf",
                 std::int16_t size = 10)
    {
        return converter.ConvertToPDF(input, output, "Author", "Creator", "Keywords", "Subject", "Title",
                                      "Times-Roman", size, 0, 8.5F, 11.0F);
    }

    Converter converter{state, platform};
};

TEST_F(ConvertRequest, FileExistsOnlyForAFileWithBytes)
{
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
    EXPECT_EQ(pdf.rfind("%PDF-1.2\r", 0), 0U);
    EXPECT_EQ(pdf.find("old bytes"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\r");
    EXPECT_EQ(static_cast<std::int64_t>(pdf.size()), state.filepos);
    EXPECT_NE(pdf.find("/Author (Author)\r/CreationDate"), std::string::npos);
    EXPECT_EQ(state.infile, "in.txt");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConvertRequest, AMissingOrEmptyInputIsReportedAndNothingIsTouched)
{
    files.files = {{"empty.txt", ""}, {"out.pdf", "old"}};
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
    files.aliases = {{"./in.txt", "in.txt"}};
    EXPECT_FALSE(convert("in.txt", "./in.txt"));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Input and output must be different files."});
    EXPECT_EQ(files.files["in.txt"], "text");
}

TEST_F(ConvertRequest, AnOutputThatCannotBeDeletedKeepsItsContentAndNoStageRuns)
{
    files.files = {{"in.txt", "text"}, {"out.pdf", "old"}};
    files.undeletable = {"out.pdf"};
    EXPECT_FALSE(convert());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot delete the file 'out.pdf': Permission denied"});
    EXPECT_EQ(files.files["out.pdf"], "old");
    EXPECT_TRUE(files.writeouts.empty());
}

TEST_F(ConvertRequest, AFontSizeOfZeroIsReportedAfterTheOldOutputWasDeleted)
{
    files.files = {{"in.txt", "text"}, {"out.pdf", "old"}};
    EXPECT_FALSE(convert("in.txt", "out.pdf", 0));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Division by zero"});
    EXPECT_EQ(files.files.count("out.pdf"), 0U);
}

TEST_F(ConvertRequest, AFailedWriteIsReportedOnceAndLeavesNoOutput)
{
    files.files = {{"in.txt", std::string(100000, 'x')}};
    EXPECT_FALSE(convert("in.txt", "missing/out.pdf"));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Cannot write the file 'missing/out.pdf': No such file or directory"});

    messages.shown.clear();
    files.spaceLeft = 5000;  // the disk fills during the first write-out
    EXPECT_FALSE(convert("in.txt", "full.pdf"));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot write the file 'full.pdf': No space left on device"});
    EXPECT_EQ(files.files.count("full.pdf"), 0U);
}

TEST_F(ConvertRequest, AStageFailureRemovesTheIncompleteOutput)
{
    files.files = {{"in.txt", "text"}};
    files.unreadable = {"in.txt"};  // passes the length check, then cannot be opened
    EXPECT_FALSE(convert());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot open the file 'in.txt': No such file or directory"});
    EXPECT_EQ(files.files.count("out.pdf"), 0U);
}

TEST_F(ConvertRequest, NeverRemovesAnOutputItDidNotCreate)
{
    files.files = {{"in.txt", "text"}, {"out.pdf", ""}};  // an empty file is appended to, not deleted
    files.unreadable = {"in.txt"};
    EXPECT_FALSE(convert());
    EXPECT_EQ(files.files.count("out.pdf"), 1U);
}

TEST_F(ConvertRequest, AFailedConversionLeavesAnOldEmptyOutputEmpty)
{
    struct Case {
        const char* name;
        bool unreadable;      // the input passes the length check, then cannot be opened
        long long spaceLeft;  // the disk fills after this many bytes; -1 for never
        std::string message;
    };
    const Case cases[] = {
        {"a stage fails", true, -1, "Cannot open the file 'in.txt': No such file or directory"},
        {"the disk fills", false, 40000, "Cannot write the file 'out.pdf': No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        files.files = {{"in.txt", std::string(100000, 'x')}, {"out.pdf", ""}};
        files.unreadable.clear();
        if (c.unreadable)
            files.unreadable.insert("in.txt");
        files.spaceLeft = c.spaceLeft;
        EXPECT_FALSE(convert());
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        ASSERT_EQ(files.files.count("out.pdf"), 1U);
        EXPECT_EQ(files.files["out.pdf"], "");
        EXPECT_EQ(files.outputsOpen, 0);
    }
}

TEST_F(ConvertRequest, RefusesToWriteThroughALinkToAMissingFile)
{
    files.files = {{"in.txt", "text"}};
    files.aliases = {{"link.pdf", "gone.pdf"}};
    EXPECT_FALSE(convert("in.txt", "link.pdf"));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Cannot write the file 'link.pdf': it is a symbolic link to a missing file"});
    EXPECT_EQ(files.files.count("gone.pdf"), 0U);
}

}  // namespace brevund
