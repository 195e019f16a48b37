#include <gtest/gtest.h>

#include "cli/commandlinefilesystem.h"
#include "platform/fake/memoryfilesystem.h"

namespace brevund {

// "-" is a standard stream only in the role it was given; otherwise it is a file like any other.
TEST(CommandLineFileSystem, ADashIsAStreamOnlyInItsRole)
{
    MemoryFileSystem memory;
    memory.files["-"] = "a file named dash";
    CommandLineFileSystem plain(memory, false, false);
    EXPECT_EQ(plain.fileLength("-"), 17U);
    EXPECT_TRUE(plain.isRegularFile("-"));
    bool created = false;
    plain.appendToFile("-", "!", created);
    EXPECT_EQ(memory.files["-"], "a file named dash!");

    // Writing standard output, "-" is no file: nothing to delete, remove or find before writing.
    CommandLineFileSystem writing(memory, false, true);
    EXPECT_EQ(writing.fileLength("-"), std::nullopt);
    EXPECT_FALSE(writing.isRegularFile("-"));
    writing.deleteFile("-");
    EXPECT_EQ(memory.files.count("-"), 1U);

    // Every other path is the file system's.
    memory.files["in.txt"] = "x";
    EXPECT_EQ(writing.fileLength("in.txt"), 1U);
    writing.deleteFile("in.txt");
    EXPECT_EQ(memory.files.count("in.txt"), 0U);
}

TEST(CommandLineFileSystem, CountsEveryLineWithItsEnd)
{
    MemoryFileSystem memory;
    memory.files["in.txt"] = "one\r\ntwo\rthree";
    std::atomic<std::uint64_t> count{0};
    CommandLineFileSystem files(memory, false, false, &count);
    const auto lines = files.openLines("in.txt");
    std::string line;
    std::vector<std::string> read;
    while (!lines->atEnd()) {
        lines->readLine(line);
        read.push_back(line);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(count.load(), 4U + 4U + 6U);
}

}  // namespace brevund
